// The page's half of the web view: it builds the game's controls from the layout table that the
// game sends, draws what the game says changed after every event, and queues the player's
// keys, clicks and typing for the game, which takes them one at a time (web_game.cpp).
'use strict';

(function () {
  const page = {};
  window.kelvarnPage = page;

  const client = document.getElementById('client');
  let layout = null;
  let rows = [];            // the layout rows, in stacking order
  const byName = new Map(); // name -> {row, el, ...}
  let queue = [];           // events for the game, in their order
  let waiter = null;        // wakes the game when an event comes
  let idle = false;         // the game waits for the player: no handler runs
  const boxes = [];         // the modal boxes open, innermost last
  let lastBox = null;       // the box that closed last

  // What the game asked of the platform, and the events it ran, as its scenario runner writes
  // them: kept only when asked for (a test, or a player's bug report: the page's address with
  // ?record), since an open tab would otherwise grow by every tick of a timer.
  page.recording = window.kelvarnRecord === true ||
    new URLSearchParams(window.location.search).has('record');
  page.transcript = [];
  page.scriptLines = [];
  page.ready = false;

  function push(fields) {
    queue.push(fields.join('\t'));
    if (waiter) waiter();
  }

  // --- Building and drawing -------------------------------------------------------------

  let builtFrom = null;     // the layout the controls were built from, as one text
  function buildWindow(json) {
    const table = JSON.parse(json);
    // The program sends the table the page drew its title from: the controls are already there.
    const key = JSON.stringify(table);
    if (key === builtFrom) return;
    builtFrom = key;
    layout = table;
    rows = layout.controls;
    document.getElementById('caption').textContent = layout.windowTitle;
    client.setAttribute('aria-label', layout.accessibleName);
    client.setAttribute('aria-description', layout.accessibleDescription);
    client.style.width = layout.clientWidth + 'px';
    client.style.height = layout.clientHeight + 'px';
    client.textContent = '';
    unloaded = [];
    rows.forEach(build);
    fit();
  }
  page.layout = function (json) {
    buildWindow(json);
    loadPictures();
  };

  // The pictures are fetched once the program has started, not for the title, which shows none:
  // on a first visit they would take the network from the program itself.
  let unloaded = [];
  function loadPictures() {
    for (const img of unloaded) img.src = img.dataset.src;
    unloaded = [];
  }

  function build(row) {
    let el;
    const item = { row, el: null, shown: null, chart: null, chartData: null, chartDrawn: null };
    switch (row.kind) {
      case 'label':
        el = document.createElement('div');
        el.className = 'c label';
        el.style.color = row.text;
        el.style.background = row.back;
        el.style.fontFamily = '"' + row.fontFamily + '", sans-serif';
        el.setAttribute('role', 'note');
        el.setAttribute('aria-description', row.accessibleDescription);
        break;
      case 'picture': {
        el = document.createElement('div');
        el.className = 'c picture';
        el.style.width = row.width + 'px';
        el.style.height = row.height + 'px';
        const img = document.createElement('img');
        img.dataset.src = 'pictures/' + row.name + '.jpg';
        unloaded.push(img);
        img.width = row.pictureWidth;
        img.height = row.pictureHeight;
        img.alt = row.accessibleName;
        img.draggable = false;
        img.title = '';
        el.setAttribute('aria-description', row.accessibleDescription);
        el.append(img);
        break;
      }
      case 'edit':
        el = document.createElement('input');
        el.type = 'text';
        el.className = 'c';
        el.spellcheck = false;
        el.autocomplete = 'off';
        el.addEventListener('input', () => push(['text', row.name, el.value]));
        break;
      case 'button':
        el = document.createElement('button');
        el.type = 'button';
        el.className = 'c';
        el.textContent = row.caption;
        el.addEventListener('click', (e) => { e.preventDefault(); push(['click', row.name]); });
        break;
      case 'memo':
        el = document.createElement('textarea');
        el.className = 'c';
        el.spellcheck = false;
        el.wrap = 'soft';
        break;
      case 'chart': {
        el = document.createElement('div');
        el.className = 'c';
        el.style.width = row.width + 'px';
        el.style.height = row.height + 'px';
        el.setAttribute('role', 'img');
        const canvas = document.createElement('canvas');
        el.append(canvas);
        item.chart = canvas;
        break;
      }
    }
    if (row.kind === 'edit' || row.kind === 'button' || row.kind === 'memo') {
      // The game moves the focus by its own rules: the browser's Tab does not.
      el.tabIndex = -1;
      el.style.width = row.width + 'px';
      if (row.kind !== 'memo') el.style.height = row.height + 'px';
      el.style.fontFamily = '"' + row.fontFamily + '", sans-serif';
      el.style.fontSize = row.fontPixels + 'px';
      if (row.kind !== 'button') {
        el.style.color = row.text;
        el.style.background = row.back;
      }
      el.setAttribute('aria-label', row.accessibleName);
      el.setAttribute('aria-description', row.accessibleDescription);
      // A click while the game is busy is held for it, as the keys are.
      el.addEventListener('mousedown', (e) => {
        if (idle || boxes.length) return;
        e.preventDefault();
        push(['focus', row.name]);
      });
    }
    el.dataset.name = row.name;
    el.style.zIndex = String(row.stacking);
    el.style.display = 'none';
    item.el = el;
    byName.set(row.name, item);
    client.append(el);
  }

  // What a player who cannot see the screen hears: every text the game shows as it appears, in
  // its order, read out by a live region of the page (a caption, a prompt, each line revealed,
  // the computed password, "access denied"). The boxes are dialogs, read when they open.
  const spoken = document.createElement('div');
  spoken.id = 'spoken';
  spoken.className = 'spoken';
  spoken.setAttribute('aria-live', 'polite');
  spoken.setAttribute('aria-atomic', 'false');
  document.body.append(spoken);
  page.spoken = [];
  function announce(text) {
    if (!/\S/.test(text)) return;
    if (page.recording) page.spoken.push(text);
    const line = document.createElement('p');
    line.textContent = text;
    spoken.append(line);
    // The region keeps only what is recent: a listener has heard the rest.
    while (spoken.childNodes.length > 40) spoken.firstChild.remove();
  }
  page.announce = announce;

  function drawFrame(frame) {
    for (const s of frame.changes) draw(byName.get(rows[s.i].name), s);
  }
  // The game sends what changed since it last drew the window: each control named, with its
  // place, whether it shows and whatever else of it is new; then the texts to tell.
  page.render = function (json) {
    const frame = JSON.parse(json);
    drawFrame(frame);
    for (const text of frame.told) announce(text);
    if (!page.ready) {
      page.ready = true;
      document.body.dataset.ready = '1';
      if (page.onReady) page.onReady();
    }
  };

  function draw(item, s) {
    const { row, el } = item;
    if (item.shown !== s.v) {
      el.style.display = s.v ? '' : 'none';
      item.shown = s.v;
    }
    el.style.left = s.l + 'px';
    el.style.top = s.t + 'px';
    switch (row.kind) {
      case 'label':
        if ('c' in s) {
          el.style.fontSize = s.px + 'px';
          el.textContent = s.c;
          // A label sizes itself to its caption on one line; empty, it keeps its own size.
          el.style.width = s.c === '' ? row.width + 'px' : '';
          el.style.height = s.c === '' ? row.height + 'px' : '';
          if (s.c === '') el.setAttribute('aria-label', row.accessibleName);
          else el.removeAttribute('aria-label');
        }
        break;
      case 'edit':
        // A text the game sets is written to the box; what the player typed stays.
        if ('x' in s && el.value !== s.x) el.value = s.x;
        break;
      case 'memo':
        el.style.height = s.h + 'px';
        if (s.m) drawMemo(el, s);
        break;
      case 'chart':
        if (s.points) {
          // Named by its title, its bars read out in its description, as on the desktop.
          item.chartData = s;
          item.chartDrawn = null;
          el.setAttribute('aria-label', s.title.join(' ') || row.accessibleName);
          el.setAttribute('aria-description', s.points.length ? s.points.map((p) =>
            `${p[0]}: ${p[1]}`).join(', ') : row.accessibleDescription);
        }
        // Drawn while it shows, whenever its data or the device pixel ratio changed since.
        if (s.v && item.chartData && item.chartDrawn !== pixelRatio()) drawChart(item);
        break;
    }
  }

  function drawMemo(el, s) {
    if (s.m === 'append') {
      // Each line goes after what the memo holds, typing included; the view follows it.
      el.value = (s.f === 0 && el.value === '' ? '' : el.value + '\n') + s.lines.join('\n');
      el.selectionStart = el.selectionEnd = el.value.length;
    } else {
      // What it holds now: at the start from the top, after it was emptied the newest in view.
      el.value = s.lines.join('\n');
      if (s.m === 'start') return;
    }
    el.scrollTop = el.scrollHeight;
  }

  // Device pixels to one of the window's own: the screen's ratio times the window's scale.
  const pixelRatio = () => (window.devicePixelRatio || 1) * scale;

  function drawChart(item) {
    const row = item.row;
    const ratio = pixelRatio();
    kelvarnChart.draw(item.chart, row.width, row.height, ratio, layout.chart, item.chartData);
    item.chartDrawn = ratio;
  }

  // Crisp at every zoom, size and device pixel ratio: the chart is drawn again at the new ratio.
  function ratioChanged() {
    fit();
    const item = byName.get('Chart1');
    if (item && item.shown && item.chartDrawn !== pixelRatio()) drawChart(item);
    watchRatio();
  }
  let ratioQuery = null;
  function watchRatio() {
    if (ratioQuery) ratioQuery.removeEventListener('change', ratioChanged);
    ratioQuery = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
    ratioQuery.addEventListener('change', ratioChanged);
  }
  window.addEventListener('resize', ratioChanged);
  window.addEventListener('orientationchange', ratioChanged);

  // --- Fitting the screen -----------------------------------------------------------------

  // The window, its frame included, is shown at the largest size that fits the viewport, keeping
  // its shape, centred: on a phone the touch keys take the room below it (upright) or beside it
  // (on its side), on a computer the help goes under it. Text is laid out at the shown size, so
  // it stays sharp; the chart is drawn again at it.
  const stage = document.getElementById('stage');
  const fitBox = document.getElementById('fit');
  const frame = document.getElementById('frame');
  const help = document.getElementById('help');
  const touchKeys = document.getElementById('touch');
  const coarse = window.matchMedia('(pointer: coarse)');
  let scale = 1;
  const gap = 8, margin = 8;

  function fit() {
    const touch = coarse.matches;
    const width = document.documentElement.clientWidth, height = document.documentElement.clientHeight;
    const sideways = touch && width > height;
    stage.classList.toggle('touch', touch);
    document.body.classList.toggle('touch-boxes', touch);
    stage.classList.toggle('sideways', sideways);
    touchKeys.hidden = !touch;
    help.hidden = touch;
    const naturalWidth = frame.offsetWidth, naturalHeight = frame.offsetHeight;
    let roomWidth = width - 2 * margin, roomHeight = height - 2 * margin;
    if (touch && sideways) roomWidth -= touchKeys.offsetWidth + gap;
    else if (touch) roomHeight -= touchKeys.offsetHeight + gap;
    let s = Math.min(roomWidth / naturalWidth, roomHeight / naturalHeight);
    if (!touch) {
      // The help wraps to the window's width: its height is known once that is.
      help.style.width = Math.floor(naturalWidth * s) + 'px';
      s = Math.min(roomWidth / naturalWidth, (roomHeight - help.offsetHeight - gap) / naturalHeight);
      help.style.width = Math.floor(naturalWidth * s) + 'px';
    }
    scale = Math.max(0.05, s);
    page.scale = scale;
    frame.style.transform = `scale(${scale})`;
    fitBox.style.width = naturalWidth * scale + 'px';
    fitBox.style.height = naturalHeight * scale + 'px';
  }
  // --- Touch ------------------------------------------------------------------------------

  // On a touch screen with no keyboard, keys of its own beside the window: the four arrows (held,
  // one step and then the keyboard's repeat), Enter, Space and Tab. They act as the keys do,
  // where the focus is, and never take the focus themselves.
  const repeatDelay = 500, repeatEvery = 33;
  const padKeys = [
    ['ArrowUp', 'ArrowUp', '\u2191', 'Up', 'up'], ['ArrowLeft', 'ArrowLeft', '\u2190', 'Left', 'left'],
    ['ArrowRight', 'ArrowRight', '\u2192', 'Right', 'right'],
    ['ArrowDown', 'ArrowDown', '\u2193', 'Down', 'down'],
    ['Enter', 'Enter', 'Enter', 'Enter', 'enter'], [' ', 'Space', 'Space', 'Space', 'space'],
    ['Tab', 'Tab', 'Tab', 'Tab', 'tab']];
  for (const [key, code, text, name, place] of padKeys) {
    const b = document.createElement('button');
    b.type = 'button';
    b.tabIndex = -1;
    b.className = 'key at-' + place;
    b.textContent = text;
    b.dataset.key = key;
    b.setAttribute('aria-label', name);
    let repeat = null;
    const release = () => {
      if (repeat) { clearTimeout(repeat); repeat = null; }
      b.classList.remove('down');
      padUp(key);
    };
    const press = (e) => {
      e.preventDefault();
      if (b.classList.contains('down')) return;
      b.classList.add('down');
      padDown(key, code);
      if (key.startsWith('Arrow')) {
        const again = () => { padDown(key, code); repeat = setTimeout(again, repeatEvery); };
        repeat = setTimeout(again, repeatDelay);
      }
    };
    b.addEventListener('touchstart', press, { passive: false });
    b.addEventListener('touchend', (e) => { e.preventDefault(); release(); });
    b.addEventListener('touchcancel', release);
    b.addEventListener('mousedown', press);
    b.addEventListener('mouseup', release);
    b.addEventListener('mouseleave', () => { if (b.classList.contains('down')) release(); });
    touchKeys.append(b);
  }

  // A key of the touch keys goes where a keyboard's would: into the open box, or to the game.
  function padDown(key, code) {
    if (boxes.length) {
      boxKey({ key, shiftKey: false, target: document.activeElement, preventDefault() {} },
        boxes[boxes.length - 1]);
      return;
    }
    if (!layout) return;
    const item = focusedItem();
    if (key === ' ' && item && item.row.kind === 'button') {
      // Clicks when let go, as Space on a button does.
      spaceOn = { item, shift: 0, ctrl: 0, alt: 0 };
      item.el.classList.add('down');
      return;
    }
    push(['key', key, code, 0, 0, 0]);
  }
  function padUp(key) {
    if (key !== ' ' || !spaceOn) return;
    const pressed = spaceOn;
    releaseSpace();
    if (!boxes.length && focusedItem() === pressed.item)
      push(['key', ' ', 'Space', pressed.shift, pressed.ctrl, pressed.alt]);
  }

  // A tap reaches the control nearest to it within a finger's reach: every control a player
  // touches is at least 44 CSS pixels each way where it is touched, however small the window
  // shows it; where two reaches meet, the nearer control has the tap.
  const reach = 44;
  function touchTarget(x, y) {
    let best = null, bestDistance = Infinity;
    for (const item of byName.values()) {
      const kind = item.row.kind;
      if (!item.shown || (kind !== 'button' && kind !== 'edit' && kind !== 'memo')) continue;
      const r = item.el.getBoundingClientRect();
      const padX = Math.max(0, (reach - r.width) / 2), padY = Math.max(0, (reach - r.height) / 2);
      if (x < r.left - padX || x > r.right + padX || y < r.top - padY || y > r.bottom + padY)
        continue;
      const dx = Math.max(r.left - x, 0, x - r.right), dy = Math.max(r.top - y, 0, y - r.bottom);
      const distance = dx * dx + dy * dy;
      if (distance < bestDistance) { best = item; bestDistance = distance; }
    }
    return best;
  }
  page.touchTarget = (x, y) => { const item = touchTarget(x, y); return item ? item.row.name : ''; };
  client.addEventListener('click', (e) => {
    if (!coarse.matches || boxes.length) return;
    const hit = e.target.closest('[data-name]');
    if (hit && hit.tagName !== 'DIV') return; // on the control itself
    const item = touchTarget(e.clientX, e.clientY);
    if (!item) return;
    if (item.row.kind === 'button') {
      push(['click', item.row.name]);
    } else if (idle) {
      item.el.focus({ preventScroll: true }); // in the tap itself, so the phone's keyboard opens
    } else {
      push(['focus', item.row.name]);
    }
  });

  coarse.addEventListener('change', ratioChanged);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', ratioChanged);
  fit();
  watchRatio();

  // --- The game's waits -------------------------------------------------------------------

  page.waitForEvent = function (timeout) {
    return new Promise((resolve) => {
      if (queue.length) { resolve(1); return; }
      let timer = null;
      waiter = () => { waiter = null; if (timer !== null) clearTimeout(timer); resolve(1); };
      if (timeout >= 0) timer = setTimeout(() => { waiter = null; resolve(0); }, timeout);
    });
  };
  page.nextEvent = () => (queue.length ? queue.shift() : '');
  page.dropWindowInput = () => { queue = queue.filter((e) => e.startsWith('state')); };
  page.setIdle = (value) => { idle = value; };
  // Whether the game has run everything queued and waits for the player.
  page.isIdle = () => idle && queue.length === 0 && boxes.length === 0;

  // A pause lasts its time and no less, and hardly more: a timer goes by whole milliseconds and
  // wakes late as often as not, so it is set to wake a little before the end, and the pause's
  // last moment is waited out at once (no longer than a millisecond or two), as on the desktop.
  page.sleepUntil = function (end) {
    return new Promise((resolve) => {
      const check = () => {
        const left = end - performance.now();
        if (left > 2) {
          setTimeout(check, Math.floor(left - 1.5));
          return;
        }
        while (performance.now() < end) { /* the pause's last moment */ }
        resolve();
      };
      check();
    });
  };

  page.note = (line) => { if (page.recording) page.transcript.push(line); };
  // kind 0: an event at the top; 1: one inside another's box; 2: an answer the event at the top
  // takes, which goes before it.
  let eventAt = 0;
  page.script = (line, kind) => {
    if (!page.recording) return;
    if (kind === 2) {
      page.scriptLines.splice(eventAt++, 0, line);
      return;
    }
    if (kind === 0) eventAt = page.scriptLines.length;
    page.scriptLines.push(line);
  };
  // The game's state as its scenario runner shows it, for the tests: it comes into the
  // transcript as a "show" line when the game takes this request from the queue.
  page.requestState = () => push(['state']);

  // --- Focus ----------------------------------------------------------------------------

  function focusedItem() {
    const active = document.activeElement;
    if (!active || !active.dataset || !active.dataset.name) return null;
    const item = byName.get(active.dataset.name);
    return item && item.el === active && item.shown ? item : null;
  }
  page.focused = () => { const item = focusedItem(); return item ? item.row.name : ''; };
  page.focus = function (name) {
    if (name === '') {
      client.focus({ preventScroll: true });
      return;
    }
    const item = byName.get(name);
    if (item) item.el.focus({ preventScroll: true });
  };

  // A key held while the game was busy, carried out in the box or memo that has the focus now.
  // A button takes no text: a key the game gives it does nothing there.
  page.applyKey = function (name, key) {
    const item = byName.get(name);
    if (!item || (item.row.kind !== 'edit' && item.row.kind !== 'memo')) return '';
    const el = item.el;
    const s = el.selectionStart, e = el.selectionEnd;
    const memo = item.row.kind === 'memo';
    if ([...key].length === 1) {
      el.setRangeText(key, s, e, 'end');
    } else if (key === 'Enter' && memo) {
      el.setRangeText('\n', s, e, 'end');
    } else if (key === 'Backspace') {
      if (s !== e) el.setRangeText('', s, e, 'end');
      else if (s > 0) el.setRangeText('', s - 1, s, 'end');
    } else if (key === 'Delete') {
      if (s !== e) el.setRangeText('', s, e, 'end');
      else el.setRangeText('', s, s + 1, 'end');
    } else if (key === 'ArrowLeft') {
      el.selectionStart = el.selectionEnd = Math.max(0, s - 1);
    } else if (key === 'ArrowRight') {
      el.selectionStart = el.selectionEnd = Math.min(el.value.length, e + 1);
    } else if (key === 'Home') {
      el.selectionStart = el.selectionEnd = 0;
    } else if (key === 'End') {
      el.selectionStart = el.selectionEnd = el.value.length;
    }
    return el.value;
  };

  // --- Keys and clicks ------------------------------------------------------------------

  // Keys that a key handler of a box sees: those that type a character (the game names the
  // named keys that do).
  function typesCharacter(e) {
    return [...e.key].length === 1 || layout.typingKeys.includes(e.key);
  }

  // Space held on a focused button: it clicks once, when Space is let go on it, as a desktop
  // button does; the key-down and its repeats only press it.
  let spaceOn = null;

  function onKeyDown(e) {
    if (boxes.length) { boxKey(e, boxes[boxes.length - 1]); return; }
    if (!layout) return;
    const item = focusedItem();
    const kind = item ? item.row.kind : null;
    if (kind === 'button' && e.key === ' ') {
      e.preventDefault();
      if (!e.repeat && !spaceOn) {
        spaceOn = { item, shift: +e.shiftKey, ctrl: +e.ctrlKey, alt: +e.altKey };
        item.el.classList.add('down');
      }
      return;
    }
    const browserKey = e.key === 'F5' || e.key === 'F11' || e.key === 'F12' ||
      ((e.ctrlKey || e.metaKey) && e.key !== 'Tab');
    if (e.key !== 'Tab' && idle && (kind === 'edit' || kind === 'memo')) {
      // While the game waits, a box or memo takes the keys it keeps for itself at once, as the
      // browser types them; a key its handler sees goes through the game first.
      const handlerSees = item.row.keyPress && typesCharacter(e) && !e.ctrlKey && !e.metaKey;
      if (!handlerSees) return;
    }
    if (browserKey && kind !== 'edit' && kind !== 'memo') {
      // Reloading, zooming and the like stay the browser's; the window's handlers see them.
      push(['key', e.key, e.code, +e.shiftKey, +e.ctrlKey, +e.altKey]);
      return;
    }
    if (browserKey) return;
    e.preventDefault();
    push(['key', e.key, e.code, +e.shiftKey, +e.ctrlKey, +e.altKey]);
  }

  // A focused button is clicked by the game's keyboard rules, not again by the browser.
  function onKeyUp(e) {
    if (e.key === ' ' && spaceOn) {
      const pressed = spaceOn;
      releaseSpace();
      e.preventDefault();
      if (!boxes.length && focusedItem() === pressed.item)
        push(['key', ' ', 'Space', pressed.shift, pressed.ctrl, pressed.alt]);
      return;
    }
    if (boxes.length) return;
    const item = focusedItem();
    if (item && item.row.kind === 'button' && (e.key === ' ' || e.key === 'Enter'))
      e.preventDefault();
  }
  function releaseSpace() {
    if (!spaceOn) return;
    spaceOn.item.el.classList.remove('down');
    spaceOn = null;
  }
  // A button that loses the focus while Space holds it down is let go without a click.
  document.addEventListener('focusout', (e) => {
    if (spaceOn && e.target === spaceOn.item.el) releaseSpace();
  }, true);

  // WebKitGTK names the key of Shift+Tab "Unidentified" (X's ISO_Left_Tab), with the code Tab:
  // the handlers see it as the Tab it is.
  const tabNamed = (handler) => (e) => handler(e.key === 'Unidentified' && e.code === 'Tab'
    ? new Proxy(e, { get: (event, name) => name === 'key' ? 'Tab'
      : typeof event[name] === 'function' ? event[name].bind(event) : event[name] }) : e);
  document.addEventListener('keydown', tabNamed(onKeyDown), true);
  document.addEventListener('keyup', tabNamed(onKeyUp), true);
  // A click on the window itself keeps the focus where it is, as on the desktop; so does a click
  // outside it (its title bar, the help under it, the page around it), which on the desktop
  // goes to the window's frame or another program.
  client.addEventListener('mousedown', (e) => {
    if (e.target === client || e.target.closest('.label, .picture')) e.preventDefault();
  });
  document.addEventListener('mousedown', (e) => {
    if (!client.contains(e.target) && !e.target.closest('.backdrop')) e.preventDefault();
  });

  // --- Modal boxes ----------------------------------------------------------------------

  page.openBox = function (kind, title, text, deflt, again) {
    const box = { kind, done: false, accepted: false, text: '', waiter: null,
      focus: document.activeElement };
    const backdrop = document.createElement('div');
    backdrop.className = 'backdrop';
    const dialog = document.createElement('div');
    dialog.className = 'box';
    dialog.setAttribute('role', kind === 'input' ? 'dialog' : 'alertdialog');
    dialog.setAttribute('aria-modal', 'true');
    dialog.dataset.kind = kind;
    const id = 'box' + boxes.length;
    const titleEl = document.createElement('div');
    titleEl.className = 'boxtitle';
    titleEl.id = id + '-title';
    titleEl.textContent = title;
    dialog.setAttribute('aria-labelledby', titleEl.id);
    const body = document.createElement('div');
    body.className = 'boxbody';
    if (kind === 'error') {
      const icon = document.createElement('div');
      icon.className = 'icon';
      icon.setAttribute('aria-hidden', 'true');
      icon.textContent = '\u00d7';
      body.append(icon);
    }
    const content = document.createElement('div');
    let field = null;
    if (kind === 'input') {
      const label = document.createElement('label');
      label.className = 'prompt';
      label.textContent = text;
      label.htmlFor = id + '-field';
      field = document.createElement('input');
      field.type = 'text';
      field.id = id + '-field';
      field.value = deflt;
      field.autocomplete = 'off';
      field.spellcheck = false;
      content.append(label, field);
    } else {
      content.className = 'boxtext';
      content.id = id + '-text';
      content.textContent = text;
      dialog.setAttribute('aria-describedby', content.id);
    }
    body.append(content);
    const buttons = document.createElement('div');
    buttons.className = 'buttons';
    const ok = document.createElement('button');
    ok.type = 'button';
    ok.textContent = 'OK';
    ok.addEventListener('click', () => closeBox(box, true));
    buttons.append(ok);
    if (kind === 'input') {
      const cancel = document.createElement('button');
      cancel.type = 'button';
      cancel.textContent = 'Cancel';
      cancel.addEventListener('click', () => closeBox(box, false));
      buttons.append(cancel);
    }
    dialog.append(titleEl, body, buttons);
    // The same box again straight after it was answered: the code was wrong, and it says so.
    if (again) announce(again);
    backdrop.append(dialog);
    // The page beneath takes no click while the box is open, and a click on the box's title or
    // text keeps the focus on its field or button, as a dialog's does.
    backdrop.addEventListener('mousedown', (e) => {
      if (!e.target.closest('input, button')) e.preventDefault();
    });
    document.body.append(backdrop);
    box.el = backdrop;
    box.field = field;
    box.ok = ok;
    boxes.push(box);
    if (field) { field.focus(); field.select(); } else ok.focus();
  };

  function closeBox(box, accepted) {
    if (box.done) return;
    box.done = true;
    box.accepted = accepted;
    box.text = box.field ? box.field.value : '';
    box.el.remove();
    boxes.splice(boxes.indexOf(box), 1);
    lastBox = box;
    // The focus returns to where it was before the box.
    if (box.focus && box.focus.isConnected && box.focus.focus) box.focus.focus({ preventScroll: true });
    if (box.waiter) box.waiter();
  }

  function boxKey(e, box) {
    if (e.key === 'Escape') {
      // Escape is Cancel, or the one button of a message.
      e.preventDefault();
      closeBox(box, box.kind !== 'input');
    } else if (e.key === 'Enter') {
      e.preventDefault();
      const active = document.activeElement;
      if (active && active.tagName === 'BUTTON' && box.el.contains(active)) active.click();
      else closeBox(box, true);
    } else if (e.key === 'Tab') {
      // The focus stays in the box.
      e.preventDefault();
      const stops = [...box.el.querySelectorAll('input, button')];
      const at = stops.indexOf(document.activeElement);
      const next = (at + (e.shiftKey ? -1 : 1) + stops.length) % stops.length;
      stops[next].focus();
    } else if (!box.el.contains(e.target)) {
      e.preventDefault();
    }
  }

  page.waitForBox = function (timeout) {
    const box = boxes[boxes.length - 1];
    return new Promise((resolve) => {
      if (!box || box.done) { resolve(1); return; }
      let timer = null;
      box.waiter = () => { box.waiter = null; if (timer !== null) clearTimeout(timer); resolve(1); };
      if (timeout >= 0) timer = setTimeout(() => { box.waiter = null; resolve(0); }, timeout);
    });
  };
  // Where the page has room, where the window's client area lies and how large the open box is,
  // in the window's own units: the window is shown `scale` times its size, the boxes at theirs.
  page.geometry = function () {
    const box = boxes[boxes.length - 1];
    const dialog = box ? box.el.firstChild.getBoundingClientRect() : { width: 0, height: 0 };
    const at = client.getBoundingClientRect();
    return { viewportWidth: Math.floor(document.documentElement.clientWidth / scale),
      viewportHeight: Math.floor(document.documentElement.clientHeight / scale),
      clientLeft: Math.round(at.left / scale), clientTop: Math.round(at.top / scale),
      boxWidth: Math.ceil(dialog.width / scale), boxHeight: Math.ceil(dialog.height / scale) };
  };
  page.moveBox = function (left, top) {
    const box = boxes[boxes.length - 1];
    if (!box) return;
    box.el.classList.add('placed');
    const dialog = box.el.firstChild;
    dialog.style.left = Math.round(left * scale) + 'px';
    dialog.style.top = Math.round(top * scale) + 'px';
  };
  page.boxAccepted = () => (lastBox ? lastBox.accepted : false);
  page.boxText = () => (lastBox ? lastBox.text : '');

  // --- Start ----------------------------------------------------------------------------

  // The game starts once its fonts are in, so that the labels size themselves to them.
  const fonts = Promise.all(['96px "Arial"', '11px "MS Sans Serif"'].map((f) =>
    document.fonts.load(f))).catch(() => {});

  // The title as the game first draws it, which the build wrote into the page: shown at once,
  // while the game's program loads and starts, and then taken over by it. A key or a click
  // meanwhile waits in the queue for the game, as one does whenever the game is busy; what is
  // told to a screen reader is told when the game has started and can take it. A page that has
  // already said it cannot start keeps saying so instead.
  const stillLayout = document.getElementById('title-layout');
  const stillFrame = document.getElementById('title-frame');
  if (stillLayout && stillFrame && !window.kelvarnFailed) {
    buildWindow(stillLayout.textContent);
    drawFrame(JSON.parse(stillFrame.textContent));
  }
  // The title has shown once its text can be drawn in its fonts.
  page.shown = false;
  fonts.then(() => { page.shown = true; });

  window.Module = Object.assign(window.Module || {}, {
    preRun: [function () {
      addRunDependency('fonts');
      fonts.then(() => removeRunDependency('fonts'));
    }].concat((window.Module && window.Module.preRun) || []),
    printErr: (text) => console.warn(text),
    // The page fetches the program itself, so that every way that can fail is said: missing,
    // damaged, no network, or a page opened from a file the browser will not read. (The loader's
    // own fetch leaves a failed request unanswered, and the page would wait on its title.) A
    // server that does not give .wasm files their type gets the bytes compiled the slower way.
    instantiateWasm: (imports, done) => {
      const program = () => fetch('kelvarn.wasm', { credentials: 'same-origin' });
      const bytes = () => program().then((r) => {
        if (!r.ok) throw new Error('the server answered ' + r.status);
        return r.arrayBuffer();
      });
      WebAssembly.instantiateStreaming(program(), imports)
        .catch(() => bytes().then((b) => WebAssembly.instantiate(b, imports)))
        .then((result) => done(result.instance, result.module), (e) => cannotStart(e.message || e));
      return {};
    },
    // The program did not start (kelvarn.wasm could not be run), or stopped.
    onAbort: (what) => {
      const reason = String(what === undefined ? 'unknown' : what).replace(/^Aborted\((.*)\)$/s, '$1');
      if (page.ready) {
        kelvarnFail('The game stopped: ' + reason + '.', 'Reload the page to play again.',
          'Kelvarn stopped.');
      } else {
        cannotStart(reason);
      }
    },
  });
  function cannotStart(reason) {
    kelvarnFailToLoad('Its program, kelvarn.wasm, could not be loaded or started: ' + reason + '.',
      'Reload the page; if that does not help, use a current browser, or tell whoever ' +
      'runs the site that kelvarn.wasm is missing or damaged.');
  }

  // The program was fetched meanwhile (index.html preloads it); it runs after the title's first
  // frame, so that its compiling and start do not hold that frame up. A page opened behind
  // another has no frames: it starts anyway.
  let started = false;
  const startProgram = () => {
    // A page that has already said it cannot start (a browser without WebAssembly) does not try.
    if (started || window.kelvarnFailed) return;
    started = true;
    const script = document.createElement('script');
    script.src = 'kelvarn.js';
    document.body.append(script);
  };
  requestAnimationFrame(() => setTimeout(startProgram, 0));
  setTimeout(startProgram, 250);
})();
