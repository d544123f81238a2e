/*
 * Gives assistive programs and UI automation an IAccessible for a control's client area.
 * answerGetObject wraps the system's standard proxy in a ControlAccessible and hands it out
 * through LresultFromObject. For the control itself, name, description, role, state, shortcut and
 * default action come from Control::accessibleFacts, asked anew at each call through withFacts;
 * questions about child elements, position, focus or navigation go to the proxy. The object lives
 * by its reference count, may outlast the window, and holds one proxy reference until it is
 * destroyed.
 */
#include "app/controls/accessible.h"

#include <ole2.h>
#include <oleacc.h>

#include <atomic>

#include "app/controls/control.h"
#include "platform/win32/handles.h"
#include "platform/win32/system_library.h"

namespace korvelle::app::controls {
namespace {

using platform::win32::oleacc;
using platform::win32::oleaut32;

// CHILDID_SELF is 0 and means the object itself rather than a part of it. A VARIANT of another
// type or number makes the callers below turn to the proxy.
bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// A BSTR for the text, or S_FALSE with none for an empty one.
HRESULT giveText(const std::wstring& text, BSTR* out) {
    // A null out pointer is refused first; after that the result is set to null before a later
    // step can fail, so the caller does not read a stale pointer.
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    // The header supplies just the function's type; the address is looked up at run time, and a
    // failed lookup ends in E_FAIL. The receiver of the BSTR has to free it.
    auto* allocate = oleaut32().find<decltype(::SysAllocStringLen)>("SysAllocStringLen");
    if (!allocate) return E_FAIL;
    *out = allocate(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT giveNumber(long value, VARIANT* out) {
    if (!out) return E_POINTER;
    out->vt = VT_I4;
    out->lVal = value;
    return S_OK;
}

// Must be made with new, since Release deletes it and the destructor is private. It starts with
// one reference, which belongs to its maker, and takes over the maker's reference to the proxy
// without an AddRef.
class ControlAccessible final : public IAccessible {
public:
    ControlAccessible(HWND window, IAccessible* proxy) : window_(window), proxy_(proxy) {}
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (!out) return E_POINTER;
        // IAccessible derives from IDispatch and that from IUnknown, so one pointer serves for the
        // three ids. The caller receives a reference of its own, hence the AddRef.
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) ||
            IsEqualIID(id, IID_IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone after the delete. The atomic
        // decrement lets just one of two simultaneous releases see zero.
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: not scriptable.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: what the control says of itself.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!isSelf(child)) return proxy_->get_accName(child, name);
        return withFacts([&](const AccessibleFacts& facts) { return giveText(facts.name, name); });
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        if (!isSelf(child)) return proxy_->get_accDescription(child, description);
        return withFacts(
            [&](const AccessibleFacts& facts) { return giveText(facts.description, description); });
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!isSelf(child)) return proxy_->get_accRole(child, role);
        return withFacts(
            [&](const AccessibleFacts& facts) { return giveNumber(facts.role, role); });
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        if (!isSelf(child)) return proxy_->get_accState(child, state);
        return withFacts(
            [&](const AccessibleFacts& facts) { return giveNumber(facts.state, state); });
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        if (!isSelf(child)) return proxy_->get_accKeyboardShortcut(child, shortcut);
        return withFacts([&](const AccessibleFacts& facts) {
            return giveText(facts.keyboardShortcut, shortcut);
        });
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        if (!isSelf(child)) return proxy_->get_accDefaultAction(child, action);
        return withFacts(
            [&](const AccessibleFacts& facts) { return giveText(facts.defaultAction, action); });
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!isSelf(child)) return proxy_->accDoDefaultAction(child);
        return withFacts([&](const AccessibleFacts& facts) -> HRESULT {
            // Tested before the state: a control without an action reports that there is none,
            // even when it is also unavailable.
            if (facts.defaultAction.empty()) return DISP_E_MEMBERNOTFOUND;
            // Refused here because a posted click cannot report back: S_OK below means that the
            // message was queued, not that the click has been handled.
            if (facts.state & STATE_SYSTEM_UNAVAILABLE) return E_FAIL;
            // Posted: the click may open a box, which must not run inside this call.
            return PostMessageW(window_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
        });
    }

    // IAccessible: where it is and what is around it, as the system's proxy says.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return proxy_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return proxy_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** dispatch) override {
        return proxy_->get_accChild(child, dispatch);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return proxy_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return proxy_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return proxy_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
        return proxy_->get_accFocus(focus);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
        return proxy_->get_accSelection(selection);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return proxy_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return proxy_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return proxy_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return proxy_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Gives back the proxy reference taken over in the constructor; being private, it keeps the
    // object off the stack and leaves its end to Release.
    ~ControlAccessible() { proxy_->Release(); }

    // The control's facts now; a window gone since answers that it is gone.
    template <class Answer>
    HRESULT withFacts(Answer answer) const {
        // A client may hold this object after the window is destroyed, so the handle is tested at
        // each call, before a Control is looked up from it.
        const Control* control = IsWindow(window_) ? Control::fromHandle(window_) : nullptr;
        if (!control) return CO_E_OBJNOTCONNECTED;
        return answer(control->accessibleFacts());
    }

    HWND window_;
    IAccessible* proxy_;
    std::atomic<ULONG> references_{1};
};

// COM for the window's thread, from the first request to the end of the program.
bool comReady() {
    // Built at the first call and kept, so a failed start gives the same answer later and is not
    // tried again.
    static const platform::win32::OleScope ole;
    return ole.ok();
}

}  // namespace

LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam) {
    // OBJID_CLIENT is negative as a LONG, and in a 64-bit build lParam may carry it sign-extended
    // or not; comparing the low 32 bits accepts both forms.
    if (static_cast<DWORD>(lParam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
    auto* createProxy =
        oleacc().find<decltype(::CreateStdAccessibleObject)>("CreateStdAccessibleObject");
    auto* answer = oleacc().find<decltype(::LresultFromObject)>("LresultFromObject");
    // Zero means that no object is given, as WM_GETOBJECT defines it. Nothing has been created
    // yet, so there is nothing to release.
    if (!createProxy || !answer || !comReady()) return 0;
    IAccessible* proxy = nullptr;
    if (FAILED(
            createProxy(window, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&proxy))) ||
        !proxy) {
        return 0;
    }
    auto* accessible = new ControlAccessible(window, proxy);
    // A successful call takes its own reference, so the count goes from 1 to at least 2 and the
    // Release below leaves the object alive. After a failure that Release destroys it, and the
    // proxy reference goes with it.
    const LRESULT result = answer(IID_IAccessible, wParam, accessible);
    accessible->Release();  // the answer holds its own reference
    // An error comes back as a value that is not positive; it is turned into the same zero as the
    // early exits.
    return result > 0 ? result : 0;
}

}  // namespace korvelle::app::controls
