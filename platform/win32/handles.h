// Owning wrappers for the Windows handle kinds this program uses. Each closes
// its handle exactly once; copies are deleted, moves hand the handle over.
#pragma once

#include <windows.h>

#include <objbase.h>
#include <ole2.h>
#include <shlobj.h>

#include <utility>

namespace korvelle::platform::win32 {

// ole32 through system_library.cpp, loaded at the first call.
HRESULT oleInitialize();
void oleUninitialize();
void freeTaskMemory(void* block);

// Owns one resource described by Traits:
//   using Value = ...;                 the raw handle type
//   static Value empty();              the value that owns nothing
//   static bool isEmpty(Value);        also true for any other "no handle" value
//   static void close(Value);          frees a non-empty value
template <class Traits>
class UniqueResource {
public:
    using Value = typename Traits::Value;

    UniqueResource() = default;
    explicit UniqueResource(Value value) : value_(value) {}
    ~UniqueResource() { reset(); }
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    bool valid() const { return !Traits::isEmpty(value_); }
    explicit operator bool() const { return valid(); }
    Value get() const { return value_; }
    Value release() { return std::exchange(value_, Traits::empty()); }
    void reset(Value value = Traits::empty()) {
        if (valid()) Traits::close(value_);
        value_ = value;
    }
    // For out-parameters; frees anything held first.
    Value* receive() {
        reset();
        return &value_;
    }

private:
    Value value_ = Traits::empty();
};

// Traits for a pointer-like handle whose only empty value is null.
template <class Handle>
struct NullEmptyTraits {
    using Value = Handle;
    static Value empty() { return nullptr; }
    static bool isEmpty(Value value) { return value == nullptr; }
};

// Both null and INVALID_HANDLE_VALUE count as empty, since APIs disagree on
// which they return.
struct KernelHandleTraits {
    using Value = HANDLE;
    static Value empty() { return nullptr; }
    static bool isEmpty(Value handle) {
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    }
    static void close(Value handle) { ::CloseHandle(handle); }
};

struct FindHandleTraits {
    using Value = HANDLE;
    static Value empty() { return INVALID_HANDLE_VALUE; }
    static bool isEmpty(Value handle) {
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    }
    static void close(Value handle) { ::FindClose(handle); }
};

struct MappedViewTraits : NullEmptyTraits<const void*> {
    static void close(const void* address) { ::UnmapViewOfFile(address); }
};

struct RegistryKeyTraits : NullEmptyTraits<HKEY> {
    static void close(HKEY key) { ::RegCloseKey(key); }
};

struct ItemIdListTraits : NullEmptyTraits<LPITEMIDLIST> {
    static void close(LPITEMIDLIST list) { freeTaskMemory(list); }
};

struct ModuleTraits : NullEmptyTraits<HMODULE> {
    static void close(HMODULE module) { ::FreeLibrary(module); }
};

template <class Interface>
struct ComInterfaceTraits : NullEmptyTraits<Interface*> {
    static void close(Interface* pointer) { pointer->Release(); }
};

// A kernel object handle (file, mapping, process, thread).
class KernelHandle : public UniqueResource<KernelHandleTraits> {
public:
    using UniqueResource::UniqueResource;

    // Closes now and reports whether CloseHandle succeeded; for callers that
    // must know the close went through (it can report a late write error).
    bool close() {
        if (!valid()) return true;
        const BOOL ok = ::CloseHandle(release());
        return ok != FALSE;
    }
};

// A directory search (FindFirstFileExW), closed with FindClose.
using FindHandle = UniqueResource<FindHandleTraits>;
// A mapped view of a file (MapViewOfFile).
using MappedView = UniqueResource<MappedViewTraits>;
// An open registry key.
using RegistryKeyHandle = UniqueResource<RegistryKeyTraits>;
// A shell item id list allocated by the shell (freed with CoTaskMemFree).
using ItemIdList = UniqueResource<ItemIdListTraits>;
// A DLL loaded with LoadLibraryW.
using ModuleHandle = UniqueResource<ModuleTraits>;

// A COM interface pointer that releases its reference.
template <class Interface>
class ComPtr : public UniqueResource<ComInterfaceTraits<Interface>> {
    using Base = UniqueResource<ComInterfaceTraits<Interface>>;

public:
    Interface* operator->() const { return this->get(); }
    // For out-parameters of CoCreateInstance / QueryInterface.
    void** receive() { return reinterpret_cast<void**>(Base::receive()); }
};

// OleInitialize for the life of the object; OleUninitialize only when the
// initialisation succeeded (S_FALSE, already initialised, also counts).
class OleScope {
public:
    OleScope() : result_(oleInitialize()), active_(SUCCEEDED(result_)) {}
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
        if (std::exchange(active_, false)) oleUninitialize();
    }
    HRESULT result_;
    bool active_;
};

}  // namespace korvelle::platform::win32
