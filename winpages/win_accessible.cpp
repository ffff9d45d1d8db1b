/*
 * Subclasses a control's window so that a request for its client object is answered with a COM
 * wrapper around the system's accessible object. SetAccessibleFacts puts the facts on the heap and
 * hands them to AnnotatedControlProc as subclass data, where they stay until the control's window
 * is destroyed. Each WM_GETOBJECT request for the client area builds a new AnnotatedAccessible
 * with its own copy of the facts, which then lives by its reference count and may outlast the
 * window. AccessibleDescriptionChanged stores nothing; it only raises the event after which a
 * client can ask again.
 */
#include "winpages/win_accessible.h"

#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>

#include <utility>

namespace sweepkin {
namespace {

// The type is tested first because lVal holds a child id only when vt is VT_I4. CHILDID_SELF is 0,
// so a VT_I4 of 0 means the control and a VT_I4 of 1 its first part, which goes to the standard
// object.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// The standard object of a control with the facts put over it, for the control itself
// only: its parts (a drop-down box's list and button) stay the standard object's.
class AnnotatedAccessible final : public IAccessible {
  public:
    // Takes over the reference to `standard`.
    AnnotatedAccessible(IAccessible* standard, AccessibleFacts facts)
        : standard_(standard), facts_(std::move(facts)) {}
    ~AnnotatedAccessible() { standard_->Release(); }
    AnnotatedAccessible(const AnnotatedAccessible&) = delete;
    AnnotatedAccessible& operator=(const AnnotatedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) ||
            iid == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            // COM requires a returned interface to carry its own reference, which the caller later
            // releases.
            AddRef();
            return S_OK;
        }
        // IOleWindow (the window behind the object), IEnumVARIANT (its parts) and the
        // rest are the standard object's.
        return standard_->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&references_); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const LONG left = ::InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return standard_->Invoke(id, iid, locale, flags, parameters, result, exception, wrong);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        // Null output pointers are checked here only when the wrapper itself answers; a forwarded
        // call leaves its arguments to the standard object.
        if (!IsSelf(child) || facts_.name.empty()) return standard_->get_accName(child, name);
        if (name == nullptr) return E_POINTER;
        *name = ::SysAllocString(facts_.name.c_str());
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        // An unset handle falls back to the standard description, while a set handle whose window
        // has no text reports that there is none, with S_FALSE and a null string.
        if (!IsSelf(child) || facts_.describedBy == nullptr)
            return standard_->get_accDescription(child, description);
        if (description == nullptr) return E_POINTER;
        *description = nullptr;
        // Read now: the words follow the slider. The describing control may be gone
        // while a screen reader still holds this object.
        const int length = ::GetWindowTextLengthW(facts_.describedBy);
        if (length <= 0) return S_FALSE;
        // The extra character is for the terminating null: a length of 5 gives a buffer of 6, and
        // GetWindowTextW copies at most 5 characters and the null.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        // Cuts the buffer to the count really copied, since the text can change between the two
        // calls and the reported length can exceed the real one.
        text.resize(static_cast<std::size_t>(
            ::GetWindowTextW(facts_.describedBy, text.data(), length + 1)));
        *description = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *description != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!IsSelf(child) || facts_.role == 0) return standard_->get_accRole(child, role);
        if (role == nullptr) return E_POINTER;
        // The type must be set along with the value, as the caller reads the role according to vt.
        role->vt = VT_I4;
        role->lVal = facts_.role;
        return S_OK;
    }

    // Child ids pass through the forwarding methods unchanged, so parts keep the standard object's
    // numbering.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

  private:
    // Owned: the one reference taken over in the constructor is given back in the destructor, so
    // the pointer is valid for the wrapper's whole life.
    IAccessible* standard_;
    // A copy, because the heap facts are deleted with the window while a client may still hold
    // this object.
    AccessibleFacts facts_;
    // Starts at 1 for the creator, which must release it once the object has been handed on.
    LONG references_ = 1;
};

// Together with the procedure's address this identifies the subclass, so installing and removing
// must use the same value.
constexpr UINT_PTR kFactsSubclass = 1;

LRESULT CALLBACK AnnotatedControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data) {
    auto* facts = reinterpret_cast<AccessibleFacts*>(data);
    // Both sides are cut to 32 bits because OBJID_CLIENT is negative (0xFFFFFFFC, or -4) and
    // lParam may arrive with or without sign extension in a 64-bit process.
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        // The object goes to the screen reader marshalled through COM, in the UI
        // thread's apartment; an apartment set up before serves as well.
        [[maybe_unused]] static const HRESULT com =
            ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        IAccessible* standard = nullptr;
        // On failure control falls through to DefSubclassProc, and the control answers as if it
        // had no facts.
        if (SUCCEEDED(::CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&standard)))) {
            auto* annotated = new AnnotatedAccessible(standard, *facts);
            const LRESULT result = ::LresultFromObject(__uuidof(IAccessible), wParam, annotated);
            // Drops the creator's reference; LresultFromObject takes what references it needs for
            // the client.
            annotated->Release();
            return result;
        }
    } else if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(window, AnnotatedControlProc, id);
        // Safe to delete only after the subclass is removed, as no later message can then arrive
        // with this pointer. WM_NCDESTROY itself still goes on to the control below.
        delete facts;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

// Call it on the thread that created the control, since SetWindowSubclass does not work across
// threads. With a null control the facts are simply dropped.
void SetAccessibleFacts(HWND control, AccessibleFacts facts) {
    if (control == nullptr) return;
    auto* owned = new AccessibleFacts(std::move(facts));
    // On success the subclass owns the facts until WM_NCDESTROY; on failure no window will ever
    // free them, so they are deleted here.
    if (!::SetWindowSubclass(control, AnnotatedControlProc, kFactsSubclass,
                             reinterpret_cast<DWORD_PTR>(owned)))
        delete owned;
}

// Names the same object, OBJID_CLIENT and CHILDID_SELF, that the wrapper answers for. Call it
// after the describing text is set, because a client may read the description in response.
void AccessibleDescriptionChanged(HWND control) {
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, control, OBJID_CLIENT, CHILDID_SELF);
}

}  // namespace sweepkin
