/*
 * Gives the build's version text bare, with a suffix for sample builds, or filled into a line of
 * the program's texts.
 */
#include "command_line/program_version.h"

#include "korvelle_version.h"

namespace korvelle::command_line {

std::string_view programVersion() { return KORVELLE_VERSION_TEXT; }

std::string versionName(bool sampleBuild) {
    std::string name(programVersion());
    if (sampleBuild) name += "-sample";
    return name;
}

std::vector<std::wstring> versionLines(bool sampleBuild, const texts::Texts& texts) {
    using enum texts::TextId;
    const std::string_view ascii = programVersion();
    // Widens char by char, which is right only while the version text is plain ASCII.
    const std::wstring version(ascii.begin(), ascii.end());
    return {
        texts::fill(texts[sampleBuild ? CommandLineSampleVersion : CommandLineVersion], {version})};
}

}  // namespace korvelle::command_line
