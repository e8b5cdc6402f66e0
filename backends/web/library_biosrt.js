// The page side of the web backend (backends/web/web_backend.cpp): the canvas drawn once an
// animation frame, KeyboardEvent.code queued for the program, the touch controls, the text
// screen, the waits, the downloads of screenshots and recordings. The state viewer's side is
// library_biosrt_viewer.js.
var LibraryBiosrtPage = {
  $BiosrtPage__deps: ['$BiosrtViewer'],
  $BiosrtPage: {
    canvas: null,
    context: null,
    turned: null,
    text: null,
    keys: [],
    layout: 0,
    fingers: {},  // where each finger on the page came down: a control, or null
    held: 0,      // the touch controls the fingers hold, as TouchControls bits
    quitHeld: false,
    quitTimer: 0,
    turns: null,
    wakeUp: null,
    shotSecond: '',
    shotsThatSecond: 0,
    squarePixels: false,
    integerScale: false,
    title: '',
    paused: false,
    recorder: null,
    ended: false,
    listeners: [],  // [target, type, listener, options] of each listener the page added
    resizes: null,  // the ResizeObserver of the picture's room

    listen: function(target, type, listener, options) {
      target.addEventListener(type, listener, options);
      BiosrtPage.listeners.push([target, type, listener, options]);
    },

    // Fills the page, or what the touch controls leave of it, with the picture: 320 x 240 for
    // the old monitor's 4:3 or 320 x 200 with square pixels, stretched as far as it fits, or
    // by whole factors per axis. A page taller than wide shows a turned layout's picture
    // alone, the turned canvas, with the same shape of pixel.
    fit: function() {
      var page = BiosrtPage;
      var body = document.body;
      var ratio = window.devicePixelRatio || 1;
      BiosrtViewer.fit();
      var room = page.canvas.parentElement.getBoundingClientRect();
      var turned = page.layout !== 0 && window.innerHeight > window.innerWidth;
      var shown = turned ? page.turned : page.canvas;
      var rows = page.layout === 1 ? 198 : 226;
      if (turned && page.turned.height !== rows) {
        page.turned.height = rows;
      }
      body.classList.toggle('turned', turned);
      page.drawTurned();
      var outW = Math.max(1, Math.floor(room.width * ratio));
      var outH = Math.max(1, Math.floor(room.height * ratio));
      var inW = shown.width;
      var inH = shown.height;
      var shapeH = BiosrtPage.squarePixels ? inH : inH * 1.2;
      var w, h;
      if (BiosrtPage.integerScale) {
        var k = Math.max(1, Math.floor(outW / inW));
        var ky = function(k) { return BiosrtPage.squarePixels ? k : Math.floor((k * 6 + 2) / 5); };
        while (k > 1 && inH * ky(k) > outH) {
          k--;
        }
        w = inW * k;
        h = inH * ky(k);
      } else {
        w = outW;
        h = Math.round(outW * shapeH / inW);
        if (h > outH) {
          h = outH;
          w = Math.round(outH * inW / shapeH);
        }
      }
      shown.style.width = (w / ratio) + 'px';
      shown.style.height = (h / ratio) + 'px';
      // The REC mark sits in the picture's top right corner.
      var picture = shown.getBoundingClientRect();
      var mark = document.getElementById('rec').style;
      mark.top = (picture.top - room.top) + 'px';
      mark.right = (room.right - picture.right) + 'px';
    },

    // A turned layout's picture as the console held on its side shows it: layout 1's area,
    // or the two panels of layouts 2 and 3 one above the other, borders included.
    drawTurned: function() {
      var page = BiosrtPage;
      if (!document.body.classList.contains('turned')) {
        return;
      }
      var context = page.turned.getContext('2d', {alpha: false});
      if (page.layout === 1) {
        context.drawImage(page.canvas, 87, 1, 146, 198, 0, 0, 146, 198);
      } else {
        context.drawImage(page.canvas, 7, 55, 146, 81, 0, 0, 146, 81);
        context.drawImage(page.canvas, 167, 0, 146, 145, 0, 81, 146, 145);
      }
    },

    // The touch controls show on a touch screen, from the first touch on, and hide while the
    // keyboard or a gamepad is in use; the picture makes room for them.
    showTouch: function(on) {
      var body = document.body;
      if (on !== body.classList.contains('touch')) {
        body.classList.toggle('touch', on);
        BiosrtPage.fit();
      }
    },

    // The control under a point: a d-pad, a button, or one of the two small buttons.
    controlAt: function(x, y) {
      var under = document.elementFromPoint(x, y);
      return under && under.closest('.dpad, .key, .small');
    },

    // What a finger holds: on a d-pad the directions it points to from the middle (two on
    // a diagonal, none near the middle), on a button that button.
    holds: function(control, x, y) {
      if (!control || control.classList.contains('small')) {
        return 0;
      }
      var bit = Number(control.dataset.bit);
      if (!control.classList.contains('dpad')) {
        return 1 << bit;
      }
      var box = control.getBoundingClientRect();
      var dx = x - box.left - box.width / 2;
      var dy = y - box.top - box.height / 2;
      if (dx * dx + dy * dy < box.width * box.width / 64) {
        return 0;
      }
      var lean = 0.414;  // tan 22.5: eight directions, each of 45 degrees
      return (-dy > lean * Math.abs(dx) ? 1 << bit : 0) |
             (dy > lean * Math.abs(dx) ? 2 << bit : 0) |
             (dx > lean * Math.abs(dy) ? 4 << bit : 0) |
             (-dx > lean * Math.abs(dy) ? 8 << bit : 0);
    },

    // Every touch event takes the page's own gestures away and works out anew what all the
    // fingers hold. A finger that came down on a d-pad keeps to it; any other slides from
    // button to button, but for one on the two small buttons, which only they take.
    onTouch: function(event) {
      var page = BiosrtPage;
      var body = document.body;
      if (body.classList.contains('ended') || body.classList.contains('text-mode')) {
        return;
      }
      event.preventDefault();
      page.showTouch(true);
      Array.prototype.forEach.call(event.changedTouches, function(touch) {
        page.onFinger(event.type, touch, page.controlAt(touch.clientX, touch.clientY));
      });
      page.held = 0;
      Array.prototype.forEach.call(event.touches, function(touch) {
        var began = page.fingers[touch.identifier];
        if (!began || !began.classList.contains('small')) {
          var on = began && began.classList.contains('dpad') ?
              began : page.controlAt(touch.clientX, touch.clientY);
          page.held |= page.holds(on, touch.clientX, touch.clientY);
        }
      });
      page.eachControl('.dpad, .key', function(element, bit) {
        element.classList.toggle('on', (page.held >> bit & 1) !== 0);
      });
    },

    // A finger down or up: the quit button quits once held for a second, and the fullscreen
    // one acts when the finger leaves it where it came down, as the browser lets it then.
    onFinger: function(type, touch, control) {
      var page = BiosrtPage;
      var began = page.fingers[touch.identifier];
      if (type === 'touchstart') {
        page.fingers[touch.identifier] = control;
        if (control && control.id === 'quit') {
          control.classList.add('on');
          page.quitTimer = setTimeout(function() { page.quitHeld = true; }, 1000);
        }
      } else if (type === 'touchend' || type === 'touchcancel') {
        delete page.fingers[touch.identifier];
        if (began && began.id === 'quit') {
          began.classList.remove('on');
          clearTimeout(page.quitTimer);
          page.quitHeld = false;
        } else if (began && began.id === 'full' && control === began && type === 'touchend') {
          page.toggleFullscreen(document.documentElement);
        }
      }
    },

    // Each button of the controls the selector names, with its TouchControls bit: a d-pad's
    // four arms take the bits from its own on, in the order of the key map.
    eachControl: function(selector, act) {
      document.querySelectorAll(selector).forEach(function(control) {
        var bit = Number(control.dataset.bit);
        var parts = control.classList.contains('dpad') ? control.children : [control];
        Array.prototype.forEach.call(parts, function(part, i) { act(part, bit + i); });
      });
    },

    toggleFullscreen: function(element) {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (element.requestFullscreen) {
        element.requestFullscreen().catch(function() {});
      }
    },

    // Keys the program has: every key of the PC keyboard but those the page keeps for itself.
    onKey: function(event, down) {
      // Reload and close stay the browser's, and every key once the program ended.
      if (BiosrtPage.ended || (event.ctrlKey && (event.code === 'KeyR' || event.code === 'KeyW'))) {
        return;
      }
      event.preventDefault();
      BiosrtPage.showTouch(false);
      var action = (down ? (event.repeat ? 1 : 0) : 2) | (event.altKey ? 4 : 0);
      var viewer = document.getElementById('viewer');
      if (viewer.contains(document.activeElement) && !event.ctrlKey && !event.altKey &&
          !event.metaKey) {
        action |= 8;  // typed into the state viewer
      }
      BiosrtPage.keys.push([event.code, action]);
    },

    showTitle: function() {
      var page = BiosrtPage;
      document.title = page.title + (page.paused ? ' (PAUSED)' : '') +
                       (page.recorder ? ' (RECORDING)' : '');
    },

    // PREFIX-YYYYMMDD-HHMMSS-NNN.EXTENSION, NNN counting that second's files.
    fileName: function(prefix, extension) {
      var page = BiosrtPage;
      var two = function(n) { return (n < 10 ? '0' : '') + n; };
      var now = new Date();
      var second = now.getFullYear() + two(now.getMonth() + 1) + two(now.getDate()) + '-' +
                   two(now.getHours()) + two(now.getMinutes()) + two(now.getSeconds());
      page.shotsThatSecond = second === page.shotSecond ? page.shotsThatSecond + 1 : 1;
      page.shotSecond = second;
      var number = ('00' + page.shotsThatSecond).slice(-3);
      return prefix + '-' + second + '-' + number + '.' + extension;
    },

    download: function(blob, name) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(function() { URL.revokeObjectURL(link.href); }, 1000);
    },

    // The mark and the title go at once; the recorder hands over its last part, then
    // downloads the whole.
    stopRecording: function() {
      var page = BiosrtPage;
      var recorder = page.recorder;
      page.recorder = null;
      document.body.classList.remove('recording');
      page.showTitle();
      recorder.stop();
    },

    // What the page says of its own doings, as the window says it on the standard error.
    say: function(text) {
      err(Module['thisProgram'] + ': ' + text);
    },

    // At the program's end a recording still running is downloaded, the state viewer goes,
    // and the keys are the browser's again; the picture still fits the page.
    close: function() {
      var page = BiosrtPage;
      page.ended = true;
      if (page.recorder) {
        page.stopRecording();
      }
      document.body.classList.remove('viewer');
      page.fit();
    },

    // For a fresh instance of the program, which brings its own.
    removeListeners: function() {
      var page = BiosrtPage;
      page.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2], l[3]); });
      page.listeners = [];
      page.resizes.disconnect();
    },
  },

  biosrt_page_open__deps: ['$BiosrtPage'],
  biosrt_page_open: function(squarePixels, integerScale) {
    var page = BiosrtPage;
    page.canvas = document.getElementById('screen');
    page.text = document.getElementById('text');
    page.context = page.canvas.getContext('2d', {alpha: false});
    page.turned = document.getElementById('turned');
    page.squarePixels = squarePixels !== 0;
    page.integerScale = integerScale !== 0;
    page.title = document.title;
    Module['removePageListeners'] = page.removeListeners;
    if (!document.documentElement.requestFullscreen) {
      document.getElementById('full').classList.add('off');
    }
    page.showTouch(window.matchMedia('(pointer: coarse)').matches);
    page.fit();
    // The picture's room changes with the window, and with the text, the console, and the
    // state viewer beside it.
    page.resizes = new ResizeObserver(function() { page.fit(); });
    page.resizes.observe(page.canvas.parentElement);
    page.listen(window, 'resize', page.fit);
    page.listen(window, 'keydown', function(e) { page.onKey(e, true); });
    page.listen(window, 'keyup', function(e) { page.onKey(e, false); });
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
      page.listen(document, type, page.onTouch, {passive: false});
    });
    BiosrtViewer.open();
  },

  biosrt_page_draw__deps: ['$BiosrtPage'],
  biosrt_page_draw: function(pixels) {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, 320 * 200 * 4);
    BiosrtPage.context.putImageData(new ImageData(bytes, 320, 200), 0, 0);
    BiosrtPage.drawTurned();
    if (Module['firstFrameMs'] === undefined) {
      Module['firstFrameMs'] = performance.now();  // from the start of the page's loading
    }
  },

  // The next animation frame, or a timer where none comes: a browser gives a page under
  // virtual time (headless Chromium's --virtual-time-budget, its screenshots) no frames, and
  // a visible page always a frame well within the timer.
  biosrt_page_wait_frame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var frame = 0;
      var timer = 0;
      var wake = function() {
        cancelAnimationFrame(frame);
        clearTimeout(timer);
        wakeUp();
      };
      frame = requestAnimationFrame(wake);
      timer = setTimeout(wake, 100);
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

  // What the program writes in text mode has a place of its own, under the picture it ended
  // on; the console beside it keeps what it wrote on its standard output and error.
  biosrt_page_write_text__deps: ['$BiosrtPage'],
  biosrt_page_write_text: function(text, length) {
    BiosrtPage.text.textContent += UTF8ToString(text, length);
  },

  biosrt_page_set_graphics__deps: ['$BiosrtPage'],
  biosrt_page_set_graphics: function(graphics) {
    document.body.classList.toggle('text-mode', graphics === 0);
    if (graphics === 0) {
      BiosrtPage.showTouch(false);
    }
  },

  biosrt_page_record: function(lines, length) {
    Module['recording'] = (Module['recording'] || '') + UTF8ToString(lines, length);
  },

  biosrt_page_show_paused__deps: ['$BiosrtPage'],
  biosrt_page_show_paused: function(paused) {
    document.body.classList.toggle('paused', paused !== 0);
    BiosrtPage.paused = paused !== 0;
    BiosrtPage.showTitle();
  },

  biosrt_page_toggle_fullscreen__deps: ['$BiosrtPage'],
  biosrt_page_toggle_fullscreen: function() {
    BiosrtPage.toggleFullscreen(BiosrtPage.canvas.parentElement);
  },

  biosrt_page_screenshot__deps: ['$BiosrtPage'],
  biosrt_page_screenshot: function() {
    var page = BiosrtPage;
    var name = page.fileName('biosrt', 'png');
    page.canvas.toBlob(function(blob) { page.download(blob, name); }, 'image/png');
  },

  // F6: the canvas as WebM video through the browser's MediaRecorder, downloaded when it
  // stops; the REC mark and the title say it records.
  biosrt_page_toggle_capture__deps: ['$BiosrtPage'],
  biosrt_page_toggle_capture: function() {
    var page = BiosrtPage;
    if (page.recorder) {
      page.stopRecording();
      return;
    }
    if (!window.MediaRecorder || !page.canvas.captureStream ||
        !MediaRecorder.isTypeSupported('video/webm')) {
      page.say('this browser records no WebM video');
      return;
    }
    var name = page.fileName('biosrt', 'webm');
    var parts = [];
    var recorder = new MediaRecorder(page.canvas.captureStream(), {mimeType: 'video/webm'});
    recorder.ondataavailable = function(event) {
      if (event.data.size > 0) {
        parts.push(event.data);
      }
    };
    recorder.onstop = function() {
      page.download(new Blob(parts, {type: 'video/webm'}), name);
      page.say('WebM downloaded as ' + name);
    };
    recorder.start();
    page.recorder = recorder;
    document.body.classList.add('recording');
    page.showTitle();
    page.say('recording ' + name);
  },

  biosrt_page_close__deps: ['$BiosrtPage'],
  biosrt_page_close: function() {
    BiosrtPage.close();
  },

  biosrt_page_gamepad__deps: ['$BiosrtPage'],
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
    var moved = false;
    for (var axis = 0; axis < 4; axis++) {
      HEAPF64[(axes >> 3) + axis] = pad.axes[axis] || 0;
      moved = moved || Math.abs(pad.axes[axis] || 0) > 0.5;
    }
    if (bits !== 0 || moved) {
      BiosrtPage.showTouch(false);
    }
    return 1;
  },

  biosrt_page_hidden: function() {
    return document.hidden ? 1 : 0;
  },

  // The controls whose buttons have no key in the program's key map hide.
  biosrt_page_show_layout__deps: ['$BiosrtPage'],
  biosrt_page_show_layout: function(layout, usable) {
    BiosrtPage.layout = layout;
    BiosrtPage.eachControl('.dpad, .key, #quit', function(element, bit) {
      element.classList.toggle('off', (usable >> bit & 1) === 0);
    });
    document.querySelectorAll('.dpad').forEach(function(dpad) {
      dpad.classList.toggle('off', (usable >> Number(dpad.dataset.bit) & 15) === 0);
    });
    BiosrtPage.fit();
  },

  biosrt_page_touches__deps: ['$BiosrtPage'],
  biosrt_page_touches: function() {
    return BiosrtPage.held | (BiosrtPage.quitHeld ? 1 << 11 : 0);
  },
};

mergeInto(LibraryManager.library, LibraryBiosrtPage);
