// Owning wrappers for the window and GDI handles the window code creates.
#pragma once

#include <windows.h>

#include "platform/win32/handles.h"

namespace korvelle::app {

using platform::win32::UniqueResource;

// DestroyWindow works only on the thread that made the window. Where a parent takes the window
// with it, the owner must be reset before that, or it holds a stale handle.
struct WindowTraits : platform::win32::NullEmptyTraits<HWND> {
    static void close(HWND window) { DestroyWindow(window); }
};
template <class GdiObject>
struct GdiObjectTraits : platform::win32::NullEmptyTraits<GdiObject> {
    // DeleteObject fails for a font still selected into a DC, so a SelectScope using the object
    // must end first.
    static void close(GdiObject object) { DeleteObject(object); }
};
struct MemoryDcTraits : platform::win32::NullEmptyTraits<HDC> {
    // For DCs from CreateCompatibleDC; one from GetDC goes back through ReleaseDC instead.
    static void close(HDC dc) { DeleteDC(dc); }
};

using UniqueWindow = UniqueResource<WindowTraits>;
using UniqueFont = UniqueResource<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueResource<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueResource<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueResource<GdiObjectTraits<HBITMAP>>;
using UniqueMemoryDc = UniqueResource<MemoryDcTraits>;

// BeginPaint .. EndPaint.
class PaintScope {
public:
    // For use while handling WM_PAINT: BeginPaint validates the update region, without which
    // WM_PAINT would keep coming.
    explicit PaintScope(HWND window) : window_(window) { dc_ = BeginPaint(window_, &paint_); }
    ~PaintScope() { EndPaint(window_, &paint_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// Selects an object into a DC and puts the previous one back.
class SelectScope {
public:
    // Declare it after the owners of dc and object, so that it ends before either is deleted.
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectScope() { SelectObject(dc_, previous_); }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace korvelle::app
