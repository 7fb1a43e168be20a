/*
 * Wraps SQLite's default file layer: opening a file goes through Open, which refuses it or opens
 * the real file and installs a method table whose functions forward to it. Write alone consults
 * the byte budget, and Open alone consults the folder flag. Both read one process-wide Faults,
 * which Install returns by reference, so a test can change the faults between or during
 * connections and must reset them itself.
 */
#pragma once
// An SQLite file layer over the default one that can act as a read-only folder (no journal, log
// or new file can be created beside the store) or a full disk (writes fail once a byte budget is
// spent), so tests can make the store fail after it opened, without root or a small mount.
#include <sqlite3.h>

#include <cstdint>
#include <cstring>

namespace tarmac::testing {

class FaultyVfs {
 public:
  static constexpr const char* kName = "tarmac-faulty";

  // The defaults inject nothing, so assigning {} restores normal behaviour. {true, -1} gives only
  // the folder fault, {false, 0} only the full disk.
  struct Faults {
    bool readOnlyFolder = false;    // files other than existing ones cannot be opened
    std::int64_t writeBudget = -1;  // bytes that may still be written; < 0: no limit
  };

  // Registers the layer once per process; makeDefault routes every connection through it.
  static Faults& Install(bool makeDefault = false) {
    // Static because SQLite keeps the pointer to vfs_ after registration, so the object must
    // outlive every connection.
    static FaultyVfs instance;
    if (!instance.registered_) {
      // Looked up before registering; afterwards the default could be this layer itself, and
      // forwarding would recurse.
      instance.base_ = sqlite3_vfs_find(nullptr);
      instance.vfs_ = *instance.base_;
      instance.vfs_.zName = kName;
      // SQLite allocates this many bytes per open file: the wrapper first, then room for the
      // default layer's own file object.
      instance.vfs_.szOsFile = static_cast<int>(sizeof(File)) + instance.base_->szOsFile;
      instance.vfs_.pAppData = &instance;
      instance.vfs_.xOpen = &Open;
      instance.registered_ = true;
      sqlite3_vfs_register(&instance.vfs_, makeDefault ? 1 : 0);
    } else if (makeDefault) {
      // Registering the same layer again only makes it the default. A later call with makeDefault
      // false does not undo that.
      sqlite3_vfs_register(&instance.vfs_, 1);
    }
    return instance.faults_;
  }

 private:
  struct File {
    sqlite3_file base;  // must come first: SQLite sees a File as a sqlite3_file
    FaultyVfs* owner;
    // The real file starts right after the wrapper, in the extra space that szOsFile asked for.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
  };

  static FaultyVfs& Of(sqlite3_vfs* vfs) { return *static_cast<FaultyVfs*>(vfs->pAppData); }
  static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }

  static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                  int* outFlags) {
    FaultyVfs& self = Of(vfs);
    File& wrapper = Of(file);
    // SQLite calls xClose after a failed open if this is set, so it stays null until the real file
    // is open and can be closed.
    wrapper.base.pMethods = nullptr;
    const bool beside = (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL |
                                  SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_TEMP_JOURNAL)) != 0;
    int exists = 0;
    if (name != nullptr) self.base_->xAccess(self.base_, name, SQLITE_ACCESS_EXISTS, &exists);
    // An existing store still opens, but its journal or log is refused even if already there, as
    // is a new database. Files without a name pass, since they do not belong to the store's
    // folder.
    if (self.faults_.readOnlyFolder && (beside || !exists) && name != nullptr)
      return SQLITE_CANTOPEN;
    // Passes base_, not vfs, because pAppData in vfs_ points at this object instead of the default
    // layer's own data.
    const int rc = self.base_->xOpen(self.base_, name, wrapper.real(), flags, outFlags);
    if (rc != SQLITE_OK) return rc;
    wrapper.owner = &self;
    // One table serves all open files and is refilled on each open. Every call must be replaced or
    // cleared: a default method left in place would take the wrapper for its own file type. The
    // forwarders look up the real file's table per call, so files may differ there.
    self.methods_ = *wrapper.real()->pMethods;
    self.methods_.xWrite = &Write;
    self.methods_.xClose = &Close;
    self.methods_.xRead = &Read;
    self.methods_.xTruncate = &Truncate;
    self.methods_.xSync = &Sync;
    self.methods_.xFileSize = &FileSize;
    self.methods_.xLock = &Lock;
    self.methods_.xUnlock = &Unlock;
    self.methods_.xCheckReservedLock = &CheckReservedLock;
    self.methods_.xFileControl = &FileControl;
    self.methods_.xSectorSize = &SectorSize;
    self.methods_.xDeviceCharacteristics = &DeviceCharacteristics;
    self.methods_.xShmMap = &ShmMap;
    self.methods_.xShmLock = &ShmLock;
    self.methods_.xShmBarrier = &ShmBarrier;
    self.methods_.xShmUnmap = &ShmUnmap;
    self.methods_.xFetch = nullptr;
    self.methods_.xUnfetch = nullptr;
    // Version 2 still covers the shared-memory calls that write-ahead logging needs.
    self.methods_.iVersion = 2;  // no memory-mapped reads, so every write passes through Write
    wrapper.base.pMethods = &self.methods_;
    return SQLITE_OK;
  }

  // The budget is shared by all files, journals included, and shrinks only while it is zero or
  // more.
  static int Write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    File& f = Of(file);
    std::int64_t& budget = f.owner->faults_.writeBudget;
    if (budget >= 0) {
      // A write that does not fit is refused whole and leaves the budget as it was: with 100 left,
      // 4096 bytes fail but a later 60 succeed, leaving 40.
      if (budget < amount) return SQLITE_FULL;
      budget -= amount;
    }
    return f.real()->pMethods->xWrite(f.real(), data, amount, offset);
  }
  // Closes only the real file; the wrapper's memory belongs to SQLite.
  static int Close(sqlite3_file* file) {
    return Of(file).real()->pMethods->xClose(Of(file).real());
  }
  static int Read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return Of(file).real()->pMethods->xRead(Of(file).real(), data, amount, offset);
  }
  static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Of(file).real()->pMethods->xTruncate(Of(file).real(), size);
  }
  static int Sync(sqlite3_file* file, int flags) {
    return Of(file).real()->pMethods->xSync(Of(file).real(), flags);
  }
  static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Of(file).real()->pMethods->xFileSize(Of(file).real(), size);
  }
  static int Lock(sqlite3_file* file, int level) {
    return Of(file).real()->pMethods->xLock(Of(file).real(), level);
  }
  static int Unlock(sqlite3_file* file, int level) {
    return Of(file).real()->pMethods->xUnlock(Of(file).real(), level);
  }
  static int CheckReservedLock(sqlite3_file* file, int* out) {
    return Of(file).real()->pMethods->xCheckReservedLock(Of(file).real(), out);
  }
  static int FileControl(sqlite3_file* file, int op, void* arg) {
    return Of(file).real()->pMethods->xFileControl(Of(file).real(), op, arg);
  }
  static int SectorSize(sqlite3_file* file) {
    return Of(file).real()->pMethods->xSectorSize(Of(file).real());
  }
  static int DeviceCharacteristics(sqlite3_file* file) {
    return Of(file).real()->pMethods->xDeviceCharacteristics(Of(file).real());
  }
  static int ShmMap(sqlite3_file* file, int page, int size, int extend, void volatile** out) {
    return Of(file).real()->pMethods->xShmMap(Of(file).real(), page, size, extend, out);
  }
  static int ShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return Of(file).real()->pMethods->xShmLock(Of(file).real(), offset, n, flags);
  }
  static void ShmBarrier(sqlite3_file* file) {
    Of(file).real()->pMethods->xShmBarrier(Of(file).real());
  }
  static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
    return Of(file).real()->pMethods->xShmUnmap(Of(file).real(), deleteFlag);
  }

  sqlite3_vfs* base_ = nullptr;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  // Shared by every connection through this layer, with no locking around it.
  Faults faults_;
  bool registered_ = false;
};

}  // namespace tarmac::testing
