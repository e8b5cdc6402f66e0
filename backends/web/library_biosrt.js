// The page side of the web backend (backends/web/web_backend.cpp): the canvas drawn once an
// animation frame, KeyboardEvent.code queued for the program, the text console, the waits.
var LibraryBiosrtPage = {
  $BiosrtPage: {
    canvas: null,
    context: null,
    console: null,
    keys: [],
    turns: null,
    wakeUp: null,
    shotSecond: '',
    shotsThatSecond: 0,
    squarePixels: false,
    integerScale: false,

    // Fills the page with the picture: 320 x 240 for the old monitor's 4:3 or 320 x 200 with
    // square pixels, stretched as far as the page allows, or by whole factors per axis.
    fit: function() {
      var canvas = BiosrtPage.canvas;
      var ratio = window.devicePixelRatio || 1;
      var room = canvas.parentElement.getBoundingClientRect();
      var outW = Math.max(1, Math.floor(room.width * ratio));
      var outH = Math.max(1, Math.floor((window.innerHeight - room.top) * ratio));
      var shapeH = BiosrtPage.squarePixels ? 200 : 240;
      var w, h;
      if (BiosrtPage.integerScale) {
        var k = Math.max(1, Math.floor(outW / 320));
        var ky = function(k) { return BiosrtPage.squarePixels ? k : Math.floor((k * 6 + 2) / 5); };
        while (k > 1 && 200 * ky(k) > outH) {
          k--;
        }
        w = 320 * k;
        h = 200 * ky(k);
      } else {
        w = outW;
        h = Math.round(outW * shapeH / 320);
        if (h > outH) {
          h = outH;
          w = Math.round(outH * 320 / shapeH);
        }
      }
      canvas.style.width = (w / ratio) + 'px';
      canvas.style.height = (h / ratio) + 'px';
    },

    // Keys the program has: every key of the PC keyboard but those the page keeps for itself.
    onKey: function(event, down) {
      if (event.ctrlKey && (event.code === 'KeyR' || event.code === 'KeyW')) {
        return;  // reload and close stay the browser's
      }
      event.preventDefault();
      var action = (down ? (event.repeat ? 1 : 0) : 2) | (event.altKey ? 4 : 0);
      BiosrtPage.keys.push([event.code, action]);
    },
  },

  biosrt_page_open__deps: ['$BiosrtPage'],
  biosrt_page_open: function(squarePixels, integerScale) {
    var page = BiosrtPage;
    page.canvas = document.getElementById('screen');
    page.console = document.getElementById('console');
    page.context = page.canvas.getContext('2d', {alpha: false});
    page.squarePixels = squarePixels !== 0;
    page.integerScale = integerScale !== 0;
    page.fit();
    window.addEventListener('resize', page.fit);
    window.addEventListener('keydown', function(e) { page.onKey(e, true); });
    window.addEventListener('keyup', function(e) { page.onKey(e, false); });
  },

  biosrt_page_draw__deps: ['$BiosrtPage'],
  biosrt_page_draw: function(pixels) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, 320 * 200 * 4);
    BiosrtPage.context.putImageData(new ImageData(bytes, 320, 200), 0, 0);
    if (Module['firstFrameMs'] === undefined) {
      Module['firstFrameMs'] = performance.now();  // from the start of the page's loading
    }
  },

  biosrt_page_wait_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function() { wakeUp(); });
    });
  },

  // A turn of the page's event loop without waiting for a frame: a message to itself, which,
  // unlike a timeout, the browser does not hold back.
  biosrt_page_yield__deps: ['$BiosrtPage'],
  biosrt_page_yield: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (!BiosrtPage.turns) {
        BiosrtPage.turns = new MessageChannel();
        BiosrtPage.turns.port1.onmessage = function() { BiosrtPage.wakeUp(); };
      }
      BiosrtPage.wakeUp = wakeUp;
      BiosrtPage.turns.port2.postMessage(0);
    });
  },

  biosrt_page_now: function() {
    return performance.now();
  },

  biosrt_page_next_key__deps: ['$BiosrtPage'],
  biosrt_page_next_key: function(code, size) {
    var event = BiosrtPage.keys.shift();
    if (event === undefined) {
      return -1;
    }
    stringToUTF8(event[0], code, size);
    return event[1];
  },

  biosrt_page_write_text__deps: ['$BiosrtPage'],
  biosrt_page_write_text: function(text, length) {
    BiosrtPage.console.textContent += UTF8ToString(text, length);
  },

  biosrt_page_set_graphics__deps: ['$BiosrtPage'],
  biosrt_page_set_graphics: function(graphics) {
    document.body.classList.toggle('text-mode', graphics === 0);
    if (graphics === 0) {
      BiosrtPage.console.textContent = '';
    }
  },

  biosrt_page_record: function(lines, length) {
    Module['recording'] = (Module['recording'] || '') + UTF8ToString(lines, length);
  },

  biosrt_page_show_paused: function(paused) {
    document.body.classList.toggle('paused', paused !== 0);
    document.title = document.title.replace(/ \(PAUSED\)$/, '') + (paused ? ' (PAUSED)' : '');
  },

  biosrt_page_toggle_fullscreen__deps: ['$BiosrtPage'],
  biosrt_page_toggle_fullscreen: function() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (BiosrtPage.canvas.parentElement.requestFullscreen) {
      BiosrtPage.canvas.parentElement.requestFullscreen().catch(function() {});
    }
  },

  biosrt_page_screenshot__deps: ['$BiosrtPage'],
  biosrt_page_screenshot: function() {
    var page = BiosrtPage;
    var two = function(n) { return (n < 10 ? '0' : '') + n; };
    var now = new Date();
    var second = now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
                 two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds());
    page.shotsThatSecond = second === page.shotSecond ? page.shotsThatSecond + 1 : 1;
    page.shotSecond = second;
    var name = 'biosrt-' + second + '-' + ('00' + page.shotsThatSecond).slice(-3) + '.png';
    page.canvas.toBlob(function(blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
    }, 'image/png');
  },

  biosrt_page_gamepad: function(index, buttons, axes) {
    var pads = navigator.getGamepads ? navigator.getGamepads() : [];
    var pad = pads[index];
    if (!pad || !pad.connected || pad.mapping !== 'standard') {
      return 0;
    }
    var bits = 0;
    for (var i = 0; i < pad.buttons.length && i < 32; i++) {
      if (pad.buttons[i].pressed) {
        bits |= 1 << i;
      }
    }
    HEAPU32[buttons >> 2] = bits >>> 0;
    for (var axis = 0; axis < 4; axis++) {
      HEAPF64[(axes >> 3) + axis] = pad.axes[axis] || 0;
    }
    return 1;
  },

  biosrt_page_hidden: function() {
    return document.hidden ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, LibraryBiosrtPage);
