// The elevated program's command line: each argument as CommandLineToArgvW
// reads it back, and the parameters for each operation.
#include "elevation/child_command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelle::elevation {
namespace {

TEST(ChildCommandLine, EachArgumentIsQuotedByTheRulesTheSystemParserReads) {
    struct Case {
        const wchar_t* argument;
        const wchar_t* written;
    };
    const Case cases[] = {
        // Nothing to quote: backslashes are plain where no quote follows.
        {L"C:\\Games\\StarCraft\\", L"C:\\Games\\StarCraft\\"},
        {L"\\\\server\\share\\SC\\", L"\\\\server\\share\\SC\\"},
        {L"C:\\", L"C:\\"},
        {L"1.16.1", L"1.16.1"},
        {L"C:\\游戏\\星际争霸\\", L"C:\\游戏\\星际争霸\\"},
        // A blank makes it quoted; a trailing backslash then precedes the
        // closing quote and is doubled, or it would escape it.
        {L"C:\\Program Files\\StarCraft\\", L"\"C:\\Program Files\\StarCraft\\\\\""},
        {L"C:\\Program Files\\StarCraft", L"\"C:\\Program Files\\StarCraft\""},
        {L"D:\\My Games\\SC\\\\", L"\"D:\\My Games\\SC\\\\\\\\\""},
        {L"C:\\a b\\c\\\\d", L"\"C:\\a b\\c\\\\d\""},
        {L"tab\there", L"\"tab\there\""},
        {L"", L"\"\""},
        // A quote is escaped, and the backslashes before it doubled.
        {L"say \"hi\"", L"\"say \\\"hi\\\"\""},
        {L"a\\\"b", L"\"a\\\\\\\"b\""},
        {L"\"", L"\"\\\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "argument #" << (&c - cases));
        EXPECT_EQ(quoteArgument(c.argument), std::wstring(c.written));
    }
}

TEST(ChildCommandLine, TheParametersNameTheSameOperationTheFolderAndTheResultPipe) {
    struct Case {
        ElevatedRequest request;
        const wchar_t* parameters;
    };
    const std::wstring pipe = L"\\\\.\\pipe\\korvelle-00112233445566778899aabbccddeeff";
    const Case cases[] = {
        {{ElevatedOperation::Convert, L"C:\\Program Files\\StarCraft\\", 12, pipe},
         L"--game \"C:\\Program Files\\StarCraft\\\\\" --result-pipe "
         L"\\\\.\\pipe\\korvelle-00112233445566778899aabbccddeeff --to 1.16.1"},
        {{ElevatedOperation::Convert, L"C:\\SC\\", 0, pipe},
         L"--game C:\\SC\\ --result-pipe \\\\.\\pipe\\korvelle-00112233445566778899aabbccddeeff "
         L"--to 1.08"},
        {{ElevatedOperation::Restore, L"\\\\nas\\games\\星际 争霸\\", -1, pipe},
         L"--game \"\\\\nas\\games\\星际 争霸\\\\\" --result-pipe "
         L"\\\\.\\pipe\\korvelle-00112233445566778899aabbccddeeff --restore"},
        {{ElevatedOperation::ImportRegistry, L"C:\\SC\\", -1, pipe},
         L"--game C:\\SC\\ --result-pipe \\\\.\\pipe\\korvelle-00112233445566778899aabbccddeeff "
         L"--import-registry"},
        // The folder's identity, so that the copy works on that folder only.
        // No script goes along: the copy answers with data, which the window words.
        {{ElevatedOperation::Convert, L"C:\\SC\\", 7, pipe, {}, L"305419896:42"},
         L"--game C:\\SC\\ --result-pipe \\\\.\\pipe\\korvelle-00112233445566778899aabbccddeeff "
         L"--expect-folder 305419896:42 --to 1.14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "request #" << (&c - cases));
        EXPECT_EQ(childParameters(c.request), std::wstring(c.parameters));
    }
}

}  // namespace
}  // namespace korvelle::elevation
