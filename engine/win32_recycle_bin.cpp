// Runs to the trash on Windows: each entry goes into the Recycle Bin of its drive
// through the shell (IFileOperation, or SHFileOperationW where that is missing, as
// under Wine), and never is deleted outright. The entry is opened as itself in the
// folder that listed it (no reparse point followed) and checked to be the one listed;
// that handle stays open while the shell moves the entry by its path, so afterwards
// it tells whether this very file went into the bin, and where.
//
// A drive without a Recycle Bin (a network or removable drive, or one whose bin the
// shell cannot open) is refused before anything moves; IFileOperation asks again for
// each entry (PreDeleteItem), which catches a bin set to delete at once and an entry
// too big for the bin.
#include <windows.h>
// The shell's headers need windows.h first.
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cwchar>
#include <memory>
#include <string>

#include "engine/win32_file_system.h"
#include "engine/win32_text.h"

namespace sweepkin::win32 {
namespace {

// No question, no progress and no error box; the whole operation stops at the first
// failure.
constexpr DWORD kOperationFlags = FOF_ALLOWUNDO | FOFX_RECYCLEONDELETE | FOF_NOCONFIRMATION |
                                  FOF_NOERRORUI | FOF_SILENT | FOFX_EARLYFAILURE;
// SHFileOperationW cannot be asked per entry: where the bin would not keep one after
// all, it warns rather than deleting in silence.
constexpr FILEOP_FLAGS kFallbackFlags =
    FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT | FOF_WANTNUKEWARNING;
constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Holds one COM reference.
template <typename T>
class ComRef {
  public:
    ComRef() = default;
    ~ComRef() {
        if (p_ != nullptr) p_->Release();
    }
    ComRef(const ComRef&) = delete;
    ComRef& operator=(const ComRef&) = delete;
    T* operator->() const { return p_; }
    T* Get() const { return p_; }
    void** Out() { return reinterpret_cast<void**>(&p_); }

  private:
    T* p_ = nullptr;
};

// Hears of each entry the operation deletes: one the bin would not keep is stopped
// before it goes. Lives on the stack for one operation, so it counts no references.
class DeleteWatch final : public IFileOperationProgressSink {
  public:
    bool wouldDelete = false;
    HRESULT result = S_OK;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
        if (id == IID_IUnknown || id == IID_IFileOperationProgressSink) {
            *out = static_cast<IFileOperationProgressSink*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD flags, IShellItem*) override {
        if ((flags & TSF_DELETE_RECYCLE_IF_POSSIBLE) != 0) return S_OK;
        wouldDelete = true;
        return E_ABORT;
    }
    HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem*, HRESULT deleted,
                                             IShellItem*) override {
        if (FAILED(deleted)) result = deleted;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT,
                                             IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                           IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                          IShellItem*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }
};

// Where the file of an open handle is now, as the shell takes a path ("C:\x",
// "\\server\share\x"); empty when the system cannot tell.
std::wstring PathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD got =
            ::GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()),
                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (got == 0) return {};
        const bool fits = got < path.size();
        path.resize(got);
        if (fits) break;
    }
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\" + path.substr(7);
    if (path.starts_with(L"\\\\?\\")) return path.substr(4);
    return path;
}

// Whether the file of an open handle has been deleted (it goes as the last handle
// closes, or has no name left), or cannot be told not to be.
bool Deleted(HANDLE handle) {
    FILE_STANDARD_INFO info{};
    return !::GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info) ||
           info.DeletePending || info.NumberOfLinks == 0;
}

// The shell's name of the Recycle Bin, for an entry whose place in it cannot be told
// (Wine's handles keep the name they were opened by).
constexpr char kRecycleBinFolder[] = "::{645FF040-5081-101B-9F08-00AA002F954E}";

bool SamePath(const std::wstring& a, const std::wstring& b) {
    return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

class ShellRecycleBin final : public RecycleBin {
  public:
    ~ShellRecycleBin() override {
        if (uninitialize_) ::CoUninitialize();
    }

    std::error_code Open(const std::string& rootPath) {
        const std::wstring root = WideFromUtf8(rootPath);
        std::wstring volume(root.size() + MAX_PATH, L'\0');
        if (!::GetVolumePathNameW(root.c_str(), volume.data(), static_cast<DWORD>(volume.size())))
            return LastError();
        volume.resize(std::wcslen(volume.c_str()));
        // Network, removable and optical drives have no Recycle Bin: the shell deletes.
        if (::GetDriveTypeW(volume.c_str()) != DRIVE_FIXED) return Refusal::NotRecycled;
        const HRESULT com =
            ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        // Another mode set on this thread before serves as well.
        if (SUCCEEDED(com))
            uninitialize_ = true;
        else if (com != RPC_E_CHANGED_MODE)
            return FromHResult(com);
        SHQUERYRBINFO info{};
        info.cbSize = sizeof info;
        if (FAILED(::SHQueryRecycleBinW(volume.c_str(), &info))) return Refusal::NotRecycled;
        ComRef<IFileOperation> op;
        fileOperation_ = SUCCEEDED(::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL,
                                                      IID_IFileOperation, op.Out())) &&
                         SUCCEEDED(op->SetOperationFlags(kOperationFlags));
        return {};
    }

    std::error_code Recycle(DirHandle dir, const char* name, const EntryStat& expected,
                            std::string& recycledAs) override {
        // Shared with all, so that the shell may move the entry while it is open.
        const auto open = [dir, name](UniqueHandle& handle) {
            return OpenEntry(reinterpret_cast<HANDLE>(dir.value), name, FILE_READ_ATTRIBUTES,
                             kShareAll, 0, handle);
        };
        UniqueHandle handle;
        if (const std::error_code error = open(handle)) return error;
        EntryStat now;
        if (const std::error_code error = StatHandle(handle.Get(), now)) return error;
        // The shell follows a link it is handed: only the entry itself may go.
        if (now.type == EntryType::Symlink || now.type == EntryType::Special)
            return Refusal::NotPlainFile;
        if (!SameFile(now, expected) || now.modified != expected.modified ||
            (now.type == EntryType::File && now.size != expected.size))
            return Refusal::Changed;
        const std::wstring from = PathOf(handle.Get());
        if (from.empty()) return LastError();
        if (const std::error_code error = fileOperation_ ? SendByOperation(from) : SendByCall(from))
            return error;
        // The handle still holds the file that was checked: it must not be deleted, and
        // must have left its name, which another file took before the shell came if
        // it is still there (that one went instead).
        if (Deleted(handle.Get())) return Refusal::NotRecycled;
        UniqueHandle there;
        const std::error_code left = open(there);
        EntryStat stayed;
        if (!left && !StatHandle(there.Get(), stayed) && SameFile(stayed, now)) {
            // Wine copies an entry to a trash on another file system and deletes it,
            // which takes its name only as the last handle to it closes.
            there.Reset();
            handle.Reset();
            if (!Gone(open(there))) return Refusal::Changed;
            recycledAs = kRecycleBinFolder;
            return {};
        }
        if (left && !Gone(left)) return left;
        const std::wstring to = PathOf(handle.Get());
        recycledAs = to.empty() || SamePath(to, from) ? kRecycleBinFolder : Utf8FromWide(to);
        return {};
    }

  private:
    static std::error_code SendByOperation(const std::wstring& path) {
        ComRef<IFileOperation> op;
        HRESULT result = ::CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL,
                                            IID_IFileOperation, op.Out());
        if (FAILED(result)) return FromHResult(result);
        if (FAILED(result = op->SetOperationFlags(kOperationFlags))) return FromHResult(result);
        ComRef<IShellItem> item;
        result = ::SHCreateItemFromParsingName(path.c_str(), nullptr, IID_IShellItem, item.Out());
        if (FAILED(result)) return FromHResult(result);
        DeleteWatch watch;
        DWORD cookie = 0;
        if (FAILED(result = op->Advise(&watch, &cookie))) return FromHResult(result);
        result = op->DeleteItem(item.Get(), nullptr);
        if (SUCCEEDED(result)) result = op->PerformOperations();
        op->Unadvise(cookie);
        BOOL aborted = FALSE;
        if (SUCCEEDED(result) && FAILED(op->GetAnyOperationsAborted(&aborted))) aborted = TRUE;
        if (watch.wouldDelete) return Refusal::NotRecycled;
        if (FAILED(result)) return FromHResult(result);
        if (FAILED(watch.result)) return FromHResult(watch.result);
        if (aborted) return std::make_error_code(std::errc::operation_canceled);
        return {};
    }

    static std::error_code SendByCall(const std::wstring& path) {
        // Its paths are short ones, and the list ends in a second NUL.
        if (path.size() >= MAX_PATH) return std::make_error_code(std::errc::filename_too_long);
        std::wstring from = path;
        from.push_back(L'\0');
        SHFILEOPSTRUCTW op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = kFallbackFlags;
        if (const int status = ::SHFileOperationW(&op); status != 0)
            return FromWin32(static_cast<DWORD>(status));
        if (op.fAnyOperationsAborted) return Refusal::NotRecycled;
        return {};
    }

    bool uninitialize_ = false;
    bool fileOperation_ = false;
};

}  // namespace

std::error_code OpenRecycleBin(const std::string& rootPath, std::unique_ptr<RecycleBin>& bin) {
    auto opened = std::make_unique<ShellRecycleBin>();
    if (const std::error_code error = opened->Open(rootPath)) return error;
    bin = std::move(opened);
    return {};
}

}  // namespace sweepkin::win32
