// Owning wrappers for the Windows handle kinds this program uses. Each closes
// its handle exactly once; copies are deleted, moves hand the handle over.
#pragma once

#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <utility>

namespace korvelle::platform::win32 {

// A kernel object handle (file, mapping, process, thread). Both null and
// INVALID_HANDLE_VALUE count as empty, since APIs disagree on which they return.
class KernelHandle {
public:
    KernelHandle() = default;
    explicit KernelHandle(HANDLE handle) : handle_(handle) {}
    ~KernelHandle() { reset(); }
    KernelHandle(const KernelHandle&) = delete;
    KernelHandle& operator=(const KernelHandle&) = delete;
    KernelHandle(KernelHandle&& other) noexcept : handle_(other.release()) {}
    KernelHandle& operator=(KernelHandle&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    static bool isEmpty(HANDLE handle) {
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    }
    bool valid() const { return !isEmpty(handle_); }
    explicit operator bool() const { return valid(); }
    HANDLE get() const { return handle_; }
    HANDLE release() { return std::exchange(handle_, nullptr); }
    void reset(HANDLE handle = nullptr) {
        if (valid()) ::CloseHandle(handle_);
        handle_ = handle;
    }
    // Closes now and reports whether CloseHandle succeeded; for callers that
    // must know the close went through (it can report a late write error).
    bool close() {
        if (!valid()) return true;
        const BOOL ok = ::CloseHandle(release());
        return ok != FALSE;
    }

private:
    HANDLE handle_ = nullptr;
};

// A mapped view of a file (MapViewOfFile).
class MappedView {
public:
    MappedView() = default;
    explicit MappedView(const void* address) : address_(address) {}
    ~MappedView() { reset(); }
    MappedView(const MappedView&) = delete;
    MappedView& operator=(const MappedView&) = delete;
    MappedView(MappedView&& other) noexcept : address_(std::exchange(other.address_, nullptr)) {}
    MappedView& operator=(MappedView&& other) noexcept {
        if (this != &other) reset(std::exchange(other.address_, nullptr));
        return *this;
    }

    explicit operator bool() const { return address_ != nullptr; }
    const void* get() const { return address_; }
    void reset(const void* address = nullptr) {
        if (address_ != nullptr) ::UnmapViewOfFile(address_);
        address_ = address;
    }

private:
    const void* address_ = nullptr;
};

// An open registry key.
class RegistryKeyHandle {
public:
    RegistryKeyHandle() = default;
    explicit RegistryKeyHandle(HKEY key) : key_(key) {}
    ~RegistryKeyHandle() { reset(); }
    RegistryKeyHandle(const RegistryKeyHandle&) = delete;
    RegistryKeyHandle& operator=(const RegistryKeyHandle&) = delete;
    RegistryKeyHandle(RegistryKeyHandle&& other) noexcept
        : key_(std::exchange(other.key_, nullptr)) {}
    RegistryKeyHandle& operator=(RegistryKeyHandle&& other) noexcept {
        if (this != &other) reset(std::exchange(other.key_, nullptr));
        return *this;
    }

    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }
    void reset(HKEY key = nullptr) {
        if (key_ != nullptr) ::RegCloseKey(key_);
        key_ = key;
    }

private:
    HKEY key_ = nullptr;
};

// A shell item id list allocated by the shell (freed with CoTaskMemFree).
class ItemIdList {
public:
    ItemIdList() = default;
    explicit ItemIdList(LPITEMIDLIST list) : list_(list) {}
    ~ItemIdList() { reset(); }
    ItemIdList(const ItemIdList&) = delete;
    ItemIdList& operator=(const ItemIdList&) = delete;
    ItemIdList(ItemIdList&& other) noexcept : list_(std::exchange(other.list_, nullptr)) {}
    ItemIdList& operator=(ItemIdList&& other) noexcept {
        if (this != &other) reset(std::exchange(other.list_, nullptr));
        return *this;
    }

    explicit operator bool() const { return list_ != nullptr; }
    LPITEMIDLIST get() const { return list_; }
    // For out-parameters; frees any list held first.
    LPITEMIDLIST* receive() {
        reset();
        return &list_;
    }
    void reset(LPITEMIDLIST list = nullptr) {
        if (list_ != nullptr) ::CoTaskMemFree(list_);
        list_ = list;
    }

private:
    LPITEMIDLIST list_ = nullptr;
};

// A COM interface pointer that releases its reference.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }

    explicit operator bool() const { return pointer_ != nullptr; }
    Interface* get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    // For out-parameters of CoCreateInstance / QueryInterface.
    void** receive() {
        reset();
        return reinterpret_cast<void**>(&pointer_);
    }
    void reset() {
        if (pointer_ != nullptr) std::exchange(pointer_, nullptr)->Release();
    }

private:
    Interface* pointer_ = nullptr;
};

// OleInitialize for the life of the object; OleUninitialize only when the
// initialisation succeeded (S_FALSE, already initialised, also counts).
class OleScope {
public:
    OleScope() : result_(::OleInitialize(nullptr)), active_(SUCCEEDED(result_)) {}
    ~OleScope() { reset(); }
    OleScope(const OleScope&) = delete;
    OleScope& operator=(const OleScope&) = delete;
    OleScope(OleScope&& other) noexcept
        : result_(other.result_), active_(std::exchange(other.active_, false)) {}
    OleScope& operator=(OleScope&& other) noexcept {
        if (this != &other) {
            reset();
            result_ = other.result_;
            active_ = std::exchange(other.active_, false);
        }
        return *this;
    }

    HRESULT result() const { return result_; }
    bool ok() const { return SUCCEEDED(result_); }

private:
    void reset() {
        if (std::exchange(active_, false)) ::OleUninitialize();
    }
    HRESULT result_;
    bool active_;
};

}  // namespace korvelle::platform::win32
