// The page side of the state viewer and the state dump (backends/web/page_state_viewer.cpp):
// the views in canvases beside the picture, where the pointer is over them, and F8's files,
// the pictures as PNGs and the document, downloaded as one zip made here with no library.
var LibraryBiosrtViewer = {
  $BiosrtViewer: {
    pointer: null,  // [view, x, y] where the pointer last went over the views, until taken
    redraws: 0,
    dumped: [],    // promises of the dump's files as {name, bytes}, in their order
    crcTable: null,

    open: function() {
      var views = document.getElementById('views');
      BiosrtPage.listen(views, 'mousemove', BiosrtViewer.onPointer);
      BiosrtPage.listen(views, 'mouseleave', function() { BiosrtViewer.pointer = [-1, 0, 0]; });
    },

    // The view's own pixel under the pointer, however the page scales the view.
    onPointer: function(event) {
      var canvas = event.target.closest('canvas');
      if (!canvas) {
        BiosrtViewer.pointer = [-1, 0, 0];
        return;
      }
      var box = canvas.getBoundingClientRect();
      BiosrtViewer.pointer = [Number(canvas.dataset.view),
                              Math.floor((event.clientX - box.left) * canvas.width / box.width),
                              Math.floor((event.clientY - box.top) * canvas.height / box.height)];
    },

    // Beside the picture on a page wider than tall, below it on one taller than wide, never
    // over it: at its own size where that fits, else scaled down to fit, down to half its
    // size, and scrolled past that. The picture keeps a third of the width, and 320 pixels.
    fit: function() {
      var viewer = document.getElementById('viewer');
      var views = document.getElementById('views');
      viewer.style.width = viewer.style.height = '';
      if (!document.body.classList.contains('viewer')) {
        return;
      }
      views.style.zoom = 1;
      var w = views.offsetWidth;
      var h = views.offsetHeight;
      var line = document.getElementById('viewer-line').offsetHeight;
      var main = viewer.parentElement.getBoundingClientRect();
      var beside = main.width >= main.height;
      var roomW = beside ? main.width - Math.max(320, main.width / 3) : main.width;
      var roomH = (beside ? main.height : main.height * 0.6) - line;
      var scale = Math.max(0.5, Math.min(1, roomW / w, roomH / h));
      views.style.zoom = scale;
      views.classList.toggle('scaled', scale < 1);
      if (beside) {
        viewer.style.width = Math.min(Math.ceil(w * scale), roomW) + 'px';
      } else {
        viewer.style.height = Math.min(Math.ceil(h * scale), roomH) + line + 'px';
      }
    },

    crc32: function(bytes) {
      var table = BiosrtViewer.crcTable;
      if (!table) {
        table = BiosrtViewer.crcTable = new Uint32Array(256);
        for (var n = 0; n < 256; n++) {
          var c = n;
          for (var k = 0; k < 8; k++) {
            c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
          }
          table[n] = c >>> 0;
        }
      }
      var crc = 0xFFFFFFFF;
      for (var i = 0; i < bytes.length; i++) {
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >>> 8);
      }
      return (crc ^ 0xFFFFFFFF) >>> 0;
    },

    // The files in a zip, stored as they are (PNGs gain nothing from deflating again), dated
    // now in the local time, as zip's DOS dates are.
    zip: function(files) {
      var now = new Date();
      var time = now.getHours() << 11 | now.getMinutes() << 5 | now.getSeconds() >> 1;
      var date = (now.getFullYear() - 1980) << 9 | (now.getMonth() + 1) << 5 | now.getDate();
      var named = files.map(function(file) {
        return {name: new TextEncoder().encode(file.name), bytes: file.bytes,
                crc: BiosrtViewer.crc32(file.bytes)};
      });
      var size = 22;
      named.forEach(function(file) { size += 30 + 46 + 2 * file.name.length + file.bytes.length; });
      var out = new Uint8Array(size);
      var view = new DataView(out.buffer);
      var at = 0;
      var put = function(bytes, value) {
        if (bytes === 2) {
          view.setUint16(at, value, true);
        } else {
          view.setUint32(at, value, true);
        }
        at += bytes;
      };
      // The fields a file's local header and its central directory entry share.
      var common = function(file) {
        [[2, 20], [2, 0], [2, 0], [2, time], [2, date], [4, file.crc], [4, file.bytes.length],
         [4, file.bytes.length], [2, file.name.length], [2, 0]].forEach(function(field) {
          put(field[0], field[1]);
        });
      };
      named.forEach(function(file) {
        file.offset = at;
        put(4, 0x04034B50);
        common(file);
        out.set(file.name, at);
        out.set(file.bytes, at + file.name.length);
        at += file.name.length + file.bytes.length;
      });
      var directory = at;
      named.forEach(function(file) {
        put(4, 0x02014B50);
        put(2, 20);
        common(file);
        [[2, 0], [2, 0], [2, 0], [4, 0], [4, file.offset]].forEach(function(field) {
          put(field[0], field[1]);
        });
        out.set(file.name, at);
        at += file.name.length;
      });
      var directorySize = at - directory;
      [[4, 0x06054B50], [2, 0], [2, 0], [2, named.length], [2, named.length],
       [4, directorySize], [4, directory], [2, 0]].forEach(function(field) {
        put(field[0], field[1]);
      });
      return out;
    },
  },

  biosrt_page_show_viewer__deps: ['$BiosrtViewer', '$BiosrtPage'],
  biosrt_page_show_viewer: function(open) {
    document.body.classList.toggle('viewer', open !== 0);
    document.getElementById('viewer-line').textContent = 'biosrt state viewer';
    BiosrtViewer.pointer = null;
    BiosrtPage.fit();
  },

  biosrt_page_draw_views__deps: ['$BiosrtViewer', '$BiosrtPage'],
  biosrt_page_draw_views: function(pictures, count) {
    var resized = false;
    for (var i = 0; i < count; i++) {
      var at = (pictures >> 2) + 4 * i;
      var w = HEAP32[at + 1];
      var h = HEAP32[at + 2];
      var canvas = document.querySelector('#views canvas[data-view="' + HEAP32[at] + '"]');
      if (canvas.width !== w || canvas.height !== h) {
        canvas.width = w;
        canvas.height = h;
        resized = true;
      }
      var pixels = new Uint8ClampedArray(HEAPU8.buffer, HEAPU32[at + 3], w * h * 4);
      canvas.getContext('2d', {alpha: false}).putImageData(new ImageData(pixels, w, h), 0, 0);
    }
    if (resized) {
      BiosrtPage.fit();
    }
    document.getElementById('viewer').dataset.redraws = ++BiosrtViewer.redraws;
  },

  biosrt_page_viewer_line: function(text, length) {
    document.getElementById('viewer-line').textContent =
        'biosrt state viewer' + (length > 0 ? ': ' + UTF8ToString(text, length) : '');
  },

  biosrt_page_viewer_pointer__deps: ['$BiosrtViewer'],
  biosrt_page_viewer_pointer: function(at) {
    var pointer = BiosrtViewer.pointer;
    if (!pointer) {
      return 0;
    }
    BiosrtViewer.pointer = null;
    HEAP32.set(pointer, at >> 2);
    return 1;
  },

  // Each picture becomes the canvas's own PNG, which the browser encodes as it goes.
  biosrt_page_dump_picture__deps: ['$BiosrtViewer'],
  biosrt_page_dump_picture: function(name, pixels, width, height) {
    var canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    canvas.getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
    var file = UTF8ToString(name);
    BiosrtViewer.dumped.push(new Promise(function(resolve) {
      canvas.toBlob(resolve, 'image/png');
    }).then(function(blob) {
      return blob.arrayBuffer();
    }).then(function(buffer) {
      return {name: file, bytes: new Uint8Array(buffer)};
    }));
  },

  biosrt_page_dump_finish__deps: ['$BiosrtViewer', '$BiosrtPage'],
  biosrt_page_dump_finish: function(name, text, length) {
    var files = BiosrtViewer.dumped;
    BiosrtViewer.dumped = [];
    var words = {name: UTF8ToString(name), bytes: HEAPU8.slice(text, text + length)};
    files.push(Promise.resolve(words));
    var zip = BiosrtPage.fileName('biosrt-state', 'zip');
    Promise.all(files).then(function(all) {
      BiosrtPage.download(new Blob([BiosrtViewer.zip(all)], {type: 'application/zip'}), zip);
      BiosrtPage.say('state downloaded as ' + zip);
    });
  },
};

mergeInto(LibraryManager.library, LibraryBiosrtViewer);
