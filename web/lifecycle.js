// The page's life as a phone app's, run inside the game's module: sound from the first
// tap, a trip to the background whenever the page is hidden, links opened within the
// player's tap, the screen kept on during play, the WebGL context lost and given back, and
// a loop that rests until something happens.
(function () {
  'use strict';

  // Calls into the game once it runs; nothing before.
  function game(name) {
    var f = Module['_' + name];
    if (typeof f !== 'function' || !runtimeInitialized) return undefined;
    return f.apply(null, Array.prototype.slice.call(arguments, 1));
  }
  function gameWithText(name, texts) {
    if (!runtimeInitialized) return;
    Module['ccall'](name, null, texts.map(function () { return 'string'; }), texts);
  }

  // ---- Sound ------------------------------------------------------------------------------
  // Browsers let a page's sound start only within a user activation, which Chromium grants
  // at the end of a touch (touchend, pointerup), not at its start; SDL's own resume listens
  // for the start. Every activation tries until the context runs.
  function audioContext() {
    return Module['SDL2'] && Module['SDL2'].audioContext;
  }
  var audioHeld = false; // suspended by the page while it is hidden
  var audioIdle = false;  // nothing plays: the context is suspended, its mixing stops
  var audioRan = false;   // the browser has let the context run once
  function resumeAudio() {
    var context = audioContext();
    if (!context || document.hidden || context.state !== 'suspended') return;
    context.resume().then(function () {
      audioRan = true;
      // Let run by the player's tap; with nothing to play it rests again.
      if (audioIdle && !document.hidden) context.suspend().catch(function () {});
    }, function () {});
  }
  // SDL mixes sound on the page's thread as long as its context runs, silence included
  // (about 2 % of a core): with no sound or music playing, the context is suspended, and
  // it runs again when one starts (a page that has had a tap may resume it at any time).
  Module['quintaroAudioIdle'] = function (idle) {
    idle = !!idle;
    if (idle === audioIdle) return;
    audioIdle = idle;
    var context = audioContext();
    if (!context || document.hidden || audioHeld) return;
    if (idle && context.state === 'running') context.suspend().catch(function () {});
    else if (!idle && audioRan && context.state === 'suspended') context.resume().catch(function () {});
  };
  // Whether sound is playing as the page sees it: the context runs unless nothing plays or
  // the page is hidden.
  Module['quintaroAudioWanted'] = function () {
    return !audioIdle && !document.hidden;
  };

  // ---- Links ------------------------------------------------------------------------------
  // A tab may open only within a user activation. The game's buttons act when the finger
  // goes down, before the browser grants one, so a link waits for the end of that tap.
  var pendingLink = null;
  var kLinkWaitMs = 5000;
  function linkResult(url, why) {
    gameWithText('quintaro_link_opened', [url, why]);
  }
  function activationNow() {
    return !navigator.userActivation || navigator.userActivation.isActive;
  }
  function openLink(url, link) {
    if (navigator.userActivation) {
      if (!navigator.userActivation.isActive) {
        linkResult(url, 'the browser opens links only within a tap');
        return;
      }
      // With "noopener" window.open gives no handle back, so whether it opened is
      // whether the page had an activation to open it in.
      try {
        window.open(link, '_blank', 'noopener,noreferrer');
        linkResult(url, '');
      } catch (e) {
        linkResult(url, String(e));
      }
      return;
    }
    // No activation to read: a blank tab is a handle that tells.
    var tab = null;
    try {
      tab = window.open('', '_blank');
    } catch (e) {
      linkResult(url, String(e));
      return;
    }
    if (!tab) {
      linkResult(url, 'the browser blocked the new tab');
      return;
    }
    tab.opener = null;
    tab.location.href = link;
    linkResult(url, '');
  }
  Module['quintaroOpenLink'] = function (url, link) {
    if (pendingLink) {
      clearTimeout(pendingLink.timer);
      linkResult(pendingLink.url, 'another link was asked for before the tap ended');
      pendingLink = null;
    }
    if (activationNow()) {
      openLink(url, link);
      return true;
    }
    var waiting = { url: url, link: link };
    waiting.timer = setTimeout(function () {
      if (pendingLink !== waiting) return;
      pendingLink = null;
      linkResult(url, 'no tap ended within ' + kLinkWaitMs / 1000 + ' s to open it in');
    }, kLinkWaitMs);
    pendingLink = waiting;
    return true;
  };
  function openPendingLink() {
    if (!pendingLink || !activationNow()) return;
    var waiting = pendingLink;
    pendingLink = null;
    clearTimeout(waiting.timer);
    openLink(waiting.url, waiting.link);
  }

  // ---- Screen kept on -----------------------------------------------------------------------
  // The game asks for it during play; the browser drops the lock when the page is hidden,
  // so it is asked for again on the way back.
  var wakeWanted = false;
  var wakeLock = null;
  function holdWakeLock() {
    if (!wakeWanted || wakeLock || document.hidden || !navigator.wakeLock) return;
    wakeLock = 'asking';
    navigator.wakeLock.request('screen').then(function (lock) {
      if (!wakeWanted || document.hidden) {
        lock.release();
        wakeLock = null;
        return;
      }
      wakeLock = lock;
      lock.addEventListener('release', function () {
        if (wakeLock === lock) wakeLock = null;
      });
    }, function () {
      wakeLock = null;
    });
  }
  function releaseWakeLock() {
    if (wakeLock && wakeLock !== 'asking') wakeLock.release();
    wakeLock = null;
  }
  Module['quintaroKeepScreenOn'] = function (on) {
    wakeWanted = !!on;
    if (wakeWanted) holdWakeLock();
    else releaseWakeLock();
  };
  Module['quintaroScreenKeptOn'] = function () {
    return wakeLock !== null && wakeLock !== 'asking';
  };

  // ---- Hidden and shown ---------------------------------------------------------------------
  // Hidden, frozen or going away, the game goes to the background at once: it stops its
  // clock and sounds and keeps the game in progress, written to IndexedDB right away.
  var away = false;
  function hidden() {
    if (away) return;
    away = true;
    game('quintaro_page_shown', 0);
    var context = audioContext();
    if (context && context.state === 'running') {
      audioHeld = true;
      context.suspend().catch(function () {});
    }
    releaseWakeLock();
  }
  function shown() {
    if (!away || document.hidden) return;
    away = false;
    game('quintaro_page_shown', 1);
    var context = audioContext();
    if (audioHeld && context && !audioIdle) context.resume().catch(function () {});
    audioHeld = false;
    holdWakeLock();
  }
  // The data folder goes to another tab (web/storage.js): the game keeps its state at once,
  // as on a trip to the background, and plays on under its notice if the page is shown.
  Module['quintaroKeepNow'] = function () {
    if (away) return; // kept on the way to the background already
    game('quintaro_page_shown', 0);
    game('quintaro_page_shown', 1);
  };
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) hidden();
    else shown();
  });
  window.addEventListener('pagehide', hidden);
  document.addEventListener('freeze', hidden);
  window.addEventListener('pageshow', shown);
  document.addEventListener('resume', shown);

  // ---- Input wakes the resting loop -------------------------------------------------------
  function wake() {
    game('quintaro_wake');
  }
  ['pointerdown', 'pointermove', 'touchstart', 'touchmove', 'touchcancel', 'mousedown', 'mousemove', 'mouseup',
   'wheel', 'keyup', 'resize', 'orientationchange', 'focus', 'blur'].forEach(function (type) {
    window.addEventListener(type, wake, { capture: true, passive: true });
  });
  // The ends of a tap and key presses are the browser's user activations.
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    window.addEventListener(type, function () {
      resumeAudio();
      openPendingLink();
      wake();
    }, { capture: true, passive: true });
  });

  // ---- The WebGL context ----------------------------------------------------------------------
  // Lost, the game waits in the background (its game kept); given back, every GL object is
  // made again and the game goes on as it was. The page offers a reload when that fails.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var canvas = Module['canvas'];
    if (!canvas) return;
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault(); // the browser may give it back
      game('quintaro_graphics', 0);
      if (Module['onGraphicsLost']) Module['onGraphicsLost']();
    });
    canvas.addEventListener('webglcontextrestored', function () {
      // The old GL names belong to the lost context: forgotten here, the game's deletes
      // of them do nothing (the browser would warn about each).
      ['buffers', 'programs', 'framebuffers', 'renderbuffers', 'textures', 'shaders', 'vaos', 'queries', 'samplers',
       'transformFeedbacks', 'syncs'].forEach(function (name) {
        var table = GL[name];
        if (table) for (var i = 0; i < table.length; i++) table[i] = null;
      });
      var context = GL.currentContext;
      if (context) {
        // Extensions are enabled per context; the new one has none yet.
        context.initExtensionsDone = false;
        GL.initExtensions(context);
      }
      var ok = game('quintaro_graphics', 1) === 1;
      if (Module['onGraphicsRestored']) Module['onGraphicsRestored'](ok);
    });
  });
})();
