#include "tests/e2e/support/files.h"

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/win32/handles.h"
#include "tests/e2e/support/failure.h"
#include "tests/e2e/support/text.h"

namespace korvelle::e2e {

bool fileExists(const std::wstring& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool directoryExists(const std::wstring& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

std::vector<unsigned char> readFileBytes(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) fail(L"cannot open " + path + L" for reading");
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) fail(L"cannot read " + path);
    return bytes;
}

void writeFileBytes(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    if (!out) fail(L"cannot open " + path + L" for writing");
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) fail(L"cannot write " + path);
}

void extendSparse(const std::wstring& path, long long size) {
    const platform::win32::KernelHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.valid()) failWithLastError(L"CreateFileW(" + path + L")");
    LARGE_INTEGER end{};
    end.QuadPart = size;
    if (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))
        failWithLastError(L"SetEndOfFile(" + path + L")");
}

void copyFile(const std::wstring& from, const std::wstring& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) fail(L"cannot copy " + from + L" to " + to + L": " + toWide(error.message()));
}

bool sameContents(const std::wstring& first, const std::wstring& second) {
    if (!fileExists(first) || !fileExists(second)) return false;
    return readFileBytes(first) == readFileBytes(second);
}

std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
    if (folder.empty()) return name;
    const wchar_t last = folder.back();
    if (last == L'\\' || last == L'/') return folder + name;
    return folder + L"\\" + name;
}

std::map<std::wstring, std::vector<unsigned char>> folderContents(const std::wstring& folder) {
    std::map<std::wstring, std::vector<unsigned char>> entries;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::wstring relative =
            std::filesystem::relative(it->path(), folder, error).wstring();
        if (it->is_directory(error)) {
            entries[relative + L"\\"] = {};
        } else {
            entries[relative] = readFileBytes(it->path().wstring());
        }
    }
    if (error) fail(L"listing " + folder + L": " + toWide(error.message()));
    return entries;
}

}  // namespace korvelle::e2e
