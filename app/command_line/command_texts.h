// Every word the command line prints, in one table per language. A text may
// hold the places {1}, {2}, ... that fillText puts its values into.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace korvelle::app::command_line {

struct CommandLineTexts {
    // --help, line by line; {1} is the list of level spellings.
    std::span<const std::wstring_view> helpLines;
    std::wstring_view levelSeparator;  // between the levels of a list

    // Usage errors. {1} is the argument or option concerned.
    std::wstring_view noCommand;
    std::wstring_view severalCommands;  // {1}: the commands given
    std::wstring_view unknownArgument;
    std::wstring_view missingValue;
    std::wstring_view repeatedOption;
    std::wstring_view unknownLevel;          // {1}: the level given, {2}: the valid ones
    std::wstring_view quoteInPath;           // {1}: the option, {2}: the value as received
    std::wstring_view resultFileUnwritable;  // {1}: the path, {2}: the reason
    std::wstring_view otherUsageError;       // {1}: the parser's own words
    std::wstring_view seeHelp;

    // Results.
    std::wstring_view folderLine;  // {1}: the game folder
    std::wstring_view levelLine;   // {1}: the level
    std::wstring_view unknownLevelName;
    std::wstring_view gameNotFound;
    std::wstring_view noStarCraftIn;  // {1}: the folder looked in
    std::wstring_view fileLine;       // {1}: file name, {2}: MD5, {3}: what it matched
    std::wstring_view fileMissing;
    std::wstring_view fileUnreadable;
    std::wstring_view nothingToRestore;
    std::wstring_view registryWritten;
    std::wstring_view registryFailed;        // {1}: what failed, {2}: the reason
    std::wstring_view unexpectedError;       // {1}: what happened
    std::wstring_view resultFileNotWritten;  // {1}: the path, {2}: the reason
};

const CommandLineTexts& simplifiedChineseCommandLineTexts();

// Puts values[0] where "{1}" stands, values[1] at "{2}", and so on.
std::wstring fillText(std::wstring_view text, std::initializer_list<std::wstring_view> values);

}  // namespace korvelle::app::command_line
