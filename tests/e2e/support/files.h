// File helpers for checking what a program did to a folder.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace korvelle::e2e {

bool fileExists(const std::wstring& path);
bool directoryExists(const std::wstring& path);

// The whole file; fails when it cannot be read.
std::vector<unsigned char> readFileBytes(const std::wstring& path);

// Creates or replaces the file with exactly these bytes.
void writeFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes);

// Makes the file `size` bytes long by moving its end, keeping what it holds: past
// the old end it is sparse, so a file of gigabytes takes no room.
void extendSparse(const std::wstring& path, long long size);

// Copies, replacing an existing target.
void copyFile(const std::wstring& from, const std::wstring& to);

// True when both files exist and hold the same bytes.
bool sameContents(const std::wstring& first, const std::wstring& second);

// Everything under folder: each file's relative path with its bytes, each sub-folder's
// with a trailing backslash and no bytes. Equal before and after: nothing was written.
std::map<std::wstring, std::vector<unsigned char>> folderContents(const std::wstring& folder);

// Folder + "\" + name, without doubling a trailing backslash.
std::wstring joinPath(const std::wstring& folder, const std::wstring& name);

}  // namespace korvelle::e2e
