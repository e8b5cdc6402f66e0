// The program's files in the browser's own storage (IndexedDB, in the records emscripten's
// IDBFS keeps), a folder for each program: read in before main starts; then each file or
// folder the program writes, renames or removes there is stored, one store at a time. A store
// writes only what this page changed, so neither a reload nor a second tab of the program
// drops a file it did not remove itself. Each instance of the program (each run of its script,
// as Play again makes one) has its own storage, and its hooks note only into their own.
var BiosrtStorage = (function() {
  var storage = {
    folder: '',
    say: null,
    loaded: false,
    closed: false,
    changed: {},  // the paths changed since the last store began
    storing: false,
    due: false,
    waiting: [],  // what close was given, to call once everything changed is stored

    // loaded is called once the stored files are read in, before main can start.
    open: function(folder, say, loaded) {
      storage.folder = folder;
      storage.say = say;
      FS.mkdirTree(folder);
      FS.mount(IDBFS, {}, folder);
      FS.chdir(folder);
      storage.watch();
      // The loading writes each file it reads in; none of that is a change to store.
      Module.addRunDependency('stored-files');
      FS.syncfs(true, function(error) {
        if (error) {
          say('cannot read the stored files: ' + error);
        }
        storage.loaded = true;
        loaded();
        Module.removeRunDependency('stored-files');
      });
      // A closing page stores at once what is still waiting.
      window.addEventListener('pagehide', storage.store);
    },

    // For an instance whose program ended: what waits is stored, then done is called; nothing
    // this instance does after is stored.
    close: function(done) {
      storage.closed = true;
      window.removeEventListener('pagehide', storage.store);
      storage.waiting.push(done);
      storage.store();
    },

    settle: function() {
      var waiting = storage.waiting;
      storage.waiting = [];
      waiting.forEach(function(done) { done(); });
    },

    // The file system's calls that change the folder, each noting the paths it changed.
    watch: function() {
      var note = storage.note;
      var close = FS.close;
      FS.close = function(stream) {
        var written = (stream.flags & 3) !== 0 && FS.isFile(stream.node.mode);
        close.apply(FS, arguments);
        if (written) {
          note(stream.path);
        }
      };
      ['mkdir', 'rmdir', 'unlink'].forEach(function(name) {
        var call = FS[name];
        FS[name] = function(path) {
          var result = call.apply(FS, arguments);
          note(path);
          return result;
        };
      });
      var rename = FS.rename;
      FS.rename = function(from, to) {
        rename.apply(FS, arguments);
        note(from);
        note(to);
      };
    },

    note: function(path) {
      path = PATH_FS.resolve(path);
      if (!storage.loaded || storage.closed || path.indexOf(storage.folder + '/') !== 0) {
        return;
      }
      storage.changed[path] = true;
      document.body.dataset.storing = 'yes';  // until everything changed is stored
      if (!storage.due) {
        storage.due = true;
        setTimeout(storage.store, 0);
      }
    },

    // Stores the changed paths in one transaction: each that exists with the folders above it
    // (a folder with all below it), each that does not with all below it removed.
    store: function() {
      storage.due = false;
      var paths = Object.keys(storage.changed);
      if (storage.storing) {
        return;
      }
      if (paths.length === 0) {
        delete document.body.dataset.storing;
        storage.settle();
        return;
      }
      storage.storing = true;
      storage.changed = {};
      var finish = function(error) {
        storage.storing = false;
        if (error) {
          // Stored with the next change, so a passing fault loses nothing that is kept.
          paths.forEach(function(path) { storage.changed[path] = true; });
          storage.say('cannot store files: ' + error);
          storage.settle();
          return;
        }
        document.body.dataset.stores = (Number(document.body.dataset.stores) || 0) + 1;
        storage.store();
      };
      IDBFS.getDB(storage.folder, function(error, db) {
        if (error) {
          return finish(error);
        }
        var transaction;
        try {
          transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
          var records = transaction.objectStore(IDBFS.DB_STORE_NAME);
          var entries = storage.entries(paths);
          Object.keys(entries).sort().forEach(function(path) {
            if (entries[path]) {
              records.put(entries[path], path);
            } else {
              records.delete(path);
              records.delete(IDBKeyRange.bound(path + '/', path + '/\uffff'));
            }
          });
        } catch (e) {
          return finish(e);
        }
        transaction.oncomplete = function() { finish(null); };
        transaction.onabort = function() { finish(transaction.error || 'the store was cut off'); };
        if (transaction.commit) {
          transaction.commit();
        }
      });
    },

    // The record of each path to store (null for one to remove), as IDBFS reads them back: the
    // path, all below it when it is a folder, and the folders above it.
    entries: function(paths) {
      var entries = {};
      var add = function(path) {
        IDBFS.loadLocalEntry(path, function(error, entry) {
          entries[path] = error ? null : entry;
        });
        return entries[path];
      };
      var addTree = function(path) {
        var entry = add(path);
        if (entry && FS.isDir(entry.mode)) {
          FS.readdir(path).forEach(function(name) {
            if (name !== '.' && name !== '..') {
              addTree(path + '/' + name);
            }
          });
        }
      };
      paths.forEach(function(path) {
        addTree(path);
        for (var up = PATH.dirname(path); up.indexOf(storage.folder + '/') === 0;
             up = PATH.dirname(up)) {
          add(up);
        }
      });
      return entries;
    },
  };
  return storage;
})();
