// The program's version as --version and the JSON give it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "texts/texts.h"

namespace korvelle::command_line {

// "1.0.0": project(VERSION) of the build.
std::string_view programVersion();

// The version a script reads: "-sample" appended for a build from the sample set, as the
// release's name has it ("1.0.0-sample").
std::string versionName(bool sampleBuild);

// --version: the version, and whether this is a sample build.
std::vector<std::wstring> versionLines(bool sampleBuild, const texts::Texts& texts);

}  // namespace korvelle::command_line
