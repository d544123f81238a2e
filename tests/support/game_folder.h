// A game folder in memory holding an installed set of the five game files,
// and a build's payloads, for every native test that converts or identifies one.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "digest/md5.h"

#include "platform/memory/memory_file_system.h"
#include "platform/memory/memory_payload_store.h"
#include "platform/memory/path_text.h"
#include "switching/conversion.h"
#include "switching/level_table.h"
#include "switching/version_catalogue.h"

namespace korvelle::switching::testing {

using platform::memory::FileState;
using platform::memory::MemoryFileSystem;
using platform::memory::MemoryPayloadStore;

inline const std::wstring kGameDir = L"C:\\Games\\StarCraft\\";

inline std::string narrow(const std::wstring& ascii) {
    return std::string(ascii.begin(), ascii.end());
}

inline std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

inline std::string payloadContent(int index, int number) {
    return "payload " + narrow(payloadName(index, number)) + " of level " + std::to_string(index);
}

// Files by case-folded full path. Putting a file back by renaming cannot keep
// the case its name had on disk, and Windows does not care about it.
using FolderFiles = std::map<std::wstring, FileState>;

inline FolderFiles foldedFiles(const MemoryFileSystem& files) {
    FolderFiles folded;
    for (const auto& [path, state] : files.snapshot())
        folded[platform::memory::foldCase(path)] = state;
    return folded;
}

// Contents alone: recovery after a kill cannot know the attributes the
// originals had before they were set aside.
using FolderContents = std::map<std::wstring, std::vector<std::uint8_t>>;

inline FolderContents contentsOf(const FolderFiles& files) {
    FolderContents contents;
    for (const auto& [path, state] : files) contents[path] = state.bytes;
    return contents;
}

// A file an undo took away from a game file's name and kept.
inline bool isKeptAside(const std::wstring& path) {
    return path.find(L".korvelle-undone") != std::wstring::npos;
}

inline bool holdsTemporaries(const MemoryFileSystem& files) {
    for (const auto& [path, state] : files.snapshot()) {
        if (path.find(L".korvelle-") != std::wstring::npos && !isKeptAside(path)) return true;
    }
    return false;
}

// The folder's contents apart from what an undo kept aside, which must hold
// one of the bytes the replaced set had: the undo takes away only what the
// replacement put in.
inline FolderContents contentsKeepingAside(const MemoryFileSystem& files,
                                           const FolderContents& replacedSet) {
    FolderContents contents;
    for (const auto& [path, state] : foldedFiles(files)) {
        if (!isKeptAside(path)) {
            contents[path] = state.bytes;
            continue;
        }
        bool known = false;
        for (const auto& [name, bytes] : replacedSet) known = known || bytes == state.bytes;
        EXPECT_TRUE(known) << "kept aside, but no file of the replacement: "
                           << std::string(path.begin(), path.end());
    }
    return contents;
}

// The five files of an installation as the game's installer leaves them:
// the executable spelled "StarCraft.exe", and a read-only, a hidden and a
// system file among them so that a rollback must restore attributes too.
struct InstalledFile {
    std::wstring name;
    std::uint32_t attrs;
};
inline const std::vector<InstalledFile> kInstalledFiles{
    {L"BATTLE.SNP", platform::attributes::kArchive},
    {L"Patch_rt.mpq", platform::attributes::kArchive | platform::attributes::kHidden},
    {L"STANDARD.SNP", platform::attributes::kSystem},
    {L"StarCraft.exe", platform::attributes::kArchive},
    {L"STORM.DLL", platform::attributes::kReadOnly},
};

inline void installOriginals(MemoryFileSystem& files) {
    for (const InstalledFile& f : kInstalledFiles)
        files.addFile(kGameDir + f.name, "original " + narrow(f.name), f.attrs);
}

// The five files of level index in `folder`, spelled as the installer spells them.
inline void installAtLevel(MemoryFileSystem& files, int index,
                           const std::wstring& folder = kGameDir) {
    for (int number = 1; number <= 5; ++number) {
        files.addFile(folder + kInstalledFiles[static_cast<std::size_t>(number - 1)].name,
                      payloadContent(index, number));
    }
}

// skipName: a payload name the build lacks.
inline void addPayloads(MemoryPayloadStore& payloads, const std::wstring& skipName = L"") {
    for (int index = 0; index < switching::kLevelCount; ++index) {
        for (int number = 1; number <= 5; ++number) {
            if (payloadName(index, number) == skipName) continue;
            payloads.addPayload(L"MYEXE", payloadName(index, number),
                                payloadContent(index, number));
        }
    }
}

inline std::string md5Of(const std::string& bytes) {
    const std::vector<std::uint8_t> b = bytesOf(bytes);
    return digest::DigestHex(std::span<const std::uint8_t>(b));
}

// The catalogue of the payloads addPayloads adds, as a build digests its own:
// the labels of the level table, the digests of the five payloads.
inline VersionCatalogue payloadCatalogue() {
    using Digests = std::array<std::string, kGameFileCount>;
    static const std::vector<Digests> digests = [] {
        std::vector<Digests> all(kLevelCount);
        for (int index = 0; index < kLevelCount; ++index) {
            for (int number = 1; number <= kGameFileCount; ++number)
                all[index][number - 1] = md5Of(payloadContent(index, number));
        }
        return all;
    }();
    static const std::vector<VersionEntry> entries = [] {
        std::vector<VersionEntry> all;
        for (const Level& level : levels()) {
            const Digests& d = digests[static_cast<std::size_t>(level.index)];
            all.push_back(VersionEntry{level.label, d[3], {d[0], d[1], d[2], d[3], d[4]}});
        }
        return all;
    }();
    return entries;
}

// What a successful conversion to index leaves, on top of `others` (files
// of the folder not replaced).
inline FolderFiles convertedFiles(int index, FolderFiles others = {}) {
    for (int number = 1; number <= 5; ++number) {
        others[platform::memory::foldCase(kGameDir + kConversionFileNames[number - 1])] =
            FileState{bytesOf(payloadContent(index, number)), platform::attributes::kArchive};
    }
    return others;
}

}  // namespace korvelle::switching::testing
