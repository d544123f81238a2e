@echo off
rem Runs the Windows tests on a Windows machine, from a folder of built test programs: no
rem Wine, no Unix tools, no PowerShell. The build gathers that folder (windows-tests\ in the
rem Windows build folder: manifest.txt, tests\, app\, payloads\ and a copy of this script).
rem
rem Usage: test-windows.cmd [FOLDER]        FOLDER: that folder; default, this script's own
rem
rem Each program of manifest.txt runs once, alone, in a scratch folder of its own. A line
rem "<name> windows [<arguments>]" runs tests\e2e_<name>.exe with those arguments (a
rem GoogleTest filter leaves out the cases that need Wine's Unix side); a line
rem "<name> wine-only <reason>" is skipped with its reason. Writes results\summary.txt (one
rem line per program, as ctest does), results\summary.xml (JUnit), each program's output
rem (<name>.log) and GoogleTest's own report (<name>.xml). Exits 0 when every program that
rem ran passed, 1 otherwise.
rem
rem The script's own switches, in the environment:
rem   KORVELLE_TESTS          only these programs (names, separated by spaces)
rem   KORVELLE_TEST_RESULTS   where the results go instead of FOLDER\results
rem   KORVELLE_TEST_SCRATCH   where each program's scratch folder goes instead of
rem                           RESULTS\scratch (a short one: some cases build long paths)
rem   KORVELLE_TEST_LEAVE_OUT GoogleTest patterns (joined by ":") left out of every program
rem   KORVELLE_WINDOWS_BREAK  one program's name: it runs as if the folder had lost
rem                           korvelle.exe and the payloads, so it fails; shows that a
rem                           failure reaches the summary and the exit code
setlocal EnableExtensions EnableDelayedExpansion

if "%~1"=="" (set "folder=%~dp0.") else (set "folder=%~1")
for %%f in ("%folder%") do set "folder=%%~ff"
set "manifest=%folder%\manifest.txt"
if not exist "%manifest%" (
    echo test-windows: no manifest.txt in %folder%: give the folder the build gathered ^(windows-tests^) 1>&2
    exit /b 2
)
set "results=%folder%\results"
if defined KORVELLE_TEST_RESULTS set "results=%KORVELLE_TEST_RESULTS%"
rem Emptied before the run, but only when an earlier run of this script made it.
if exist "%results%\" if not exist "%results%\test-windows.results" (
    echo test-windows: %results% exists and holds no earlier results of this script: give a new folder 1>&2
    exit /b 2
)
if exist "%results%\" rmdir /s /q "%results%"
mkdir "%results%\scratch"
type nul >"%results%\test-windows.results"
if not exist "%results%\scratch\" (
    echo test-windows: cannot create %results% 1>&2
    exit /b 2
)

set "scratch_root=%results%\scratch"
if defined KORVELLE_TEST_SCRATCH set "scratch_root=%KORVELLE_TEST_SCRATCH%"

set /a total=0, passed=0, failed=0, skipped=0
set "lines=%results%\summary.lines"
set "cases=%results%\summary.cases"
type nul >"%lines%"
type nul >"%cases%"

set "seen="
for /f "usebackq eol=# tokens=1,2,*" %%a in ("%manifest%") do (
    set "name=%%a"
    set "kind=%%b"
    set "rest=%%c"
    set "seen=!seen! %%a"
    set "take=1"
    if defined KORVELLE_TESTS (
        set "take=0"
        for %%n in (%KORVELLE_TESTS%) do if /i "%%n"=="%%a" set "take=1"
    )
    if "!take!"=="1" call :one
)

rem Every name asked for must be in the manifest: a misspelt one would pass by running nothing.
set "unknown="
if defined KORVELLE_TESTS for %%n in (%KORVELLE_TESTS%) do call :check %%n
if defined unknown (
    echo test-windows: not test programs of %manifest%:!unknown! 1>&2
    >>"%lines%" echo   - unknown test programs:!unknown!  ***Failed
    >>"%cases%" echo   ^<testcase classname="e2e" name="unknown"^>^<failure message="not in the manifest:!unknown!"/^>^</testcase^>
    set /a failed+=1, total+=1
)

set /a ran=passed+failed
echo.
if %total%==%skipped% (
    echo test-windows: no test program ran 1>&2
    set /a failed+=1
)
set /a percent=100
if not %ran%==0 set /a percent=passed*100/ran
rem Line by line: Wine's cmd does not redirect a bracketed block.
set "summary=%results%\summary.txt"
set "junit=%results%\summary.xml"
type "%lines%" >"%summary%"
>>"%summary%" echo.
>>"%summary%" echo %percent%%% tests passed, %failed% tests failed out of %ran%, %skipped% skipped ^(Wine only^)
>"%junit%" echo ^<?xml version="1.0" encoding="UTF-8"?^>
>>"%junit%" echo ^<testsuite name="korvelle-windows" tests="%total%" failures="%failed%" errors="0" skipped="%skipped%"^>
type "%cases%" >>"%junit%"
>>"%junit%" echo ^</testsuite^>
del "%lines%" "%cases%"
echo %percent%%% tests passed, %failed% tests failed out of %ran%, %skipped% skipped ^(Wine only^)
echo test-windows: summary in %results%\summary.txt and summary.xml
if %failed%==0 exit /b 0
exit /b 1

rem Whether the name is in the manifest; collects it in "unknown" when it is not.
:check
set "known=0"
for %%s in (%seen%) do if /i "%%s"=="%~1" set "known=1"
if "%known%"=="0" set "unknown=%unknown% %~1"
goto :eof

rem One manifest line: name, kind and the rest (arguments, or the reason).
:one
set /a total+=1
set "number=  %total%"
set "number=%number:~-3%"
set "label=e2e.%name% ......................................"
set "label=%label:~0,40%"
if /i "%kind%"=="wine-only" (
    set /a skipped+=1
    echo !number! !label! Skipped  ^(Wine only: !rest!^)
    >>"%lines%" echo !number! !label! Skipped  ^(Wine only: !rest!^)
    >>"%cases%" echo   ^<testcase classname="e2e" name="%name%"^>^<skipped message="Wine only: !rest!"/^>^</testcase^>
    goto :eof
)
if /i not "%kind%"=="windows" (
    echo test-windows: manifest line for %name% has the kind "%kind%" 1>&2
    set /a failed+=1
    >>"%lines%" echo !number! !label! ***Failed  ^(manifest kind %kind%^)
    >>"%cases%" echo   ^<testcase classname="e2e" name="%name%"^>^<failure message="manifest kind %kind%"/^>^</testcase^>
    goto :eof
)
rem The manifest's filters only leave cases out, so more are added after a ":".
if defined KORVELLE_TEST_LEAVE_OUT (
    if defined rest (set "rest=!rest!:%KORVELLE_TEST_LEAVE_OUT%") else (set "rest=--gtest_filter=-%KORVELLE_TEST_LEAVE_OUT%")
)
set "program=%folder%\tests\e2e_%name%.exe"
set "scratch=%scratch_root%\%name%"
if exist "%scratch%\" rmdir /s /q "%scratch%"
mkdir "%scratch%"
set "KORVELLE_EXE=%folder%\app\korvelle.exe"
set "KORVELLE_PAYLOADS=%folder%\payloads"
if /i "%name%"=="%KORVELLE_WINDOWS_BREAK%" (
    set "KORVELLE_EXE=%folder%\lost\korvelle.exe"
    set "KORVELLE_PAYLOADS=%folder%\lost"
)
set "KORVELLE_TEST_TMP=%scratch%"
set "KORVELLE_BROWSER_LOG=%scratch%\browser.log"
rem The helpers that reach Wine's Unix side fail here, as they would on Windows.
set "KORVELLE_WITHOUT_WINE_UNIX=1"
if not exist "%program%" (
    set "code=9009"
) else (
    "%program%" !rest! "--gtest_output=xml:%results%\%name%.xml" >"%results%\%name%.log" 2>&1 <nul
    set "code=!errorlevel!"
)
set "KORVELLE_WITHOUT_WINE_UNIX="
rem GoogleTest writes its report last: a program ended from outside (Wine gives exit
rem code 0 to one killed on the Unix side) has none, and has not passed.
if "%code%"=="0" if not exist "%results%\%name%.xml" set "code=no-report"
if "%code%"=="0" (
    set /a passed+=1
    echo !number! !label!   Passed
    >>"%lines%" echo !number! !label!   Passed
    >>"%cases%" echo   ^<testcase classname="e2e" name="%name%"/^>
    goto :eof
)
set /a failed+=1
set "why=exit code %code%, see %name%.log"
if "%code%"=="9009" set "why=no program %program%"
if "%code%"=="no-report" set "why=ended without GoogleTest's report, see %name%.log"
echo !number! !label! ***Failed  ^(!why!^)
>>"%lines%" echo !number! !label! ***Failed  ^(!why!^)
>>"%cases%" echo   ^<testcase classname="e2e" name="%name%"^>^<failure message="!why!"/^>^</testcase^>
rem The failing cases, from the program's output, so the console says what broke.
find "[  FAILED  ]" "%results%\%name%.log"
goto :eof
