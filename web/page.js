// The page: runs the program (tombnoveles.js) with the answer field as its
// standard input and the transcript as its standard output, as a terminal
// would. Enter sends the field's line; pasted text sends each line that ends
// in a line break. Ctrl+D, or the button, sends what the field holds without
// a line feed, or in an empty field ends the input. What is typed anywhere
// on the page while the program takes input goes to the field, as keys go
// to a terminal's program; a selection stays, to be copied. What the program
// reads is echoed after the prompt that reads it. While the program waits
// for a line it sleeps (Asyncify), and the page stays responsive, through a
// long paste too, which it works through a slice at a time. When it ends,
// the transcript and its status stay until a new run is asked for. The
// field comes disabled, under a line saying that the program is loading,
// which stays where the script cannot run; where the program cannot start,
// the status says why, in Hungarian. Embedded in another page, the page
// takes the focus only once the user has clicked into it; a click outside a
// control gives it back to the field. Left with answers given, it asks
// first, unless it is embedded.
'use strict';
(function () {
  var transcript = document.getElementById('transcript');
  var stderrBox = document.getElementById('stderr-box');
  var stderr = document.getElementById('stderr');
  var answer = document.getElementById('answer');
  var sendButton = document.getElementById('send');
  var endButton = document.getElementById('end');
  var status = document.getElementById('status');
  var again = document.getElementById('again');
  var loading = document.getElementById('loading');
  var promptLine = document.getElementById('prompt');
  var results = document.getElementById('results');
  var help = document.getElementById('help');
  var pending = document.getElementById('pending');
  var encoder = new TextEncoder();
  // In a frame of another page (a course page), whose reader may be busy
  // elsewhere: the focus is taken only while this page has it already, and
  // never by scrolling the host.
  var embedded = window.top !== window;
  // Until then, after a new run is started by the button, the second click
  // of a double click and a second Enter in the empty field belong to that
  // start, not to the new run; and so does the Enter that pressed the button
  // while it is held.
  var settling = 0;
  var startingEnter = false;
  // An echoed answer line shows this many characters at most, then how many
  // more it had: the program gets the whole line, but laying out megabytes
  // of one line would cost the page far more than the program's own work.
  var echoLimit = 10000;
  // The transcript is laid out in blocks of this many lines at most: a
  // browser lays out the lines of one block together, so that a single
  // block of thousands of lines (a long paste, each line echoed and asked
  // again) would cost it time that grows faster than the transcript does.
  // The blocks stand in groups of groupBlocks: WebKit visits every child
  // of the transcript in each frame, laid out or not, so that a paste of
  // 65,536 lines in blocks alone would cost it some 50 ms more a frame by
  // its end.
  var blockLines = 64;
  var groupBlocks = 16;
  var group = null;
  var block = null;
  var blockEnds = 0;
  var run = null;
  var scrollPending = false;
  // The program runs for at most this long at a time while it has input
  // (a long paste): then its next read waits for the next frame, so that
  // the page lays out what came and answers its user in between.
  var sliceMs = 20;
  var sliceStart = 0;

  function takeFocus(element) {
    if (!embedded) {
      element.focus();
    } else if (document.hasFocus()) {
      element.focus({ preventScroll: true });
    }
  }

  // Keeps the end of the transcript in view, once a frame.
  function follow() {
    if (!scrollPending) {
      scrollPending = true;
      requestAnimationFrame(function () {
        scrollPending = false;
        transcript.scrollTop = transcript.scrollHeight;
      });
    }
  }

  // Adds `text` to `element`, in a span of class `kind`; a run of the same
  // kind grows one text node.
  function appendSpan(element, text, kind) {
    var last = element.lastElementChild;
    if (last && last.className === kind) {
      last.firstChild.appendData(text);
    } else {
      var span = document.createElement('span');
      span.className = kind;
      span.appendChild(document.createTextNode(text));
      element.appendChild(span);
    }
  }

  // Adds `text` to the end of the transcript, as `kind`, starting a new
  // block where the last one has its blockLines line ends.
  function append(text, kind) {
    for (var at = 0; at < text.length;) {
      if (!block || blockEnds >= blockLines) {
        if (!group || group.childElementCount >= groupBlocks) {
          group = transcript.appendChild(document.createElement('div'));
        }
        block = group.appendChild(document.createElement('div'));
        blockEnds = 0;
      }
      // Up to the line end that fills the block, or all that is left.
      var end = at;
      while (blockEnds < blockLines) {
        var lineEnd = text.indexOf('\n', end);
        if (lineEnd === -1) {
          end = text.length;
          break;
        }
        end = lineEnd + 1;
        blockEnds++;
      }
      appendSpan(block, text.slice(at, end), kind);
      at = end;
    }
    follow();
  }

  // One run of the program: its input not yet read, the read that waits for
  // it, and the decoders of what it reads and writes, which keep a character
  // that a read or a write splits until its other bytes come.
  function Run() {
    // The input given and not yet read, in the pieces given (a line typed,
    // a paste): a string until the program reads from it, then its bytes
    // not yet read; and how many line ends they hold.
    this.queued = [];
    this.lineEnds = 0;
    this.ended = false;
    this.waiting = null;
    this.decoders = { 0: new TextDecoder(), 1: new TextDecoder(), 2: new TextDecoder() };
    // Of the answer line being echoed: the characters shown, and those not.
    this.echoed = 0;
    this.left = 0;
    // What it has written since it last read: its last prompt, and at the
    // end, its results.
    this.sinceRead = '';
    // Whether it has read an answer: the page then asks before it is left.
    this.answered = false;
  }

  // At most `max` bytes of what is queued, and no further than its first
  // line feed, so that each line is read, and echoed, after the prompt that
  // asks for it. Null where nothing is queued and the input goes on.
  Run.prototype.take = function (max) {
    if (this.queued.length === 0) {
      return this.ended ? new Uint8Array(0) : null;
    }
    var first = this.queued[0];
    if (typeof first === 'string') {
      first = encoder.encode(first);
    }
    var lineEnd = first.subarray(0, max).indexOf(10);
    var length = lineEnd === -1 ? Math.min(max, first.length) : lineEnd + 1;
    if (lineEnd !== -1) {
      this.lineEnds--;
    }
    if (length === first.length) {
      this.queued.shift();
    } else {
      this.queued[0] = first.subarray(length);
    }
    var got = first.subarray(0, length);
    this.echo(this.decoders[0].decode(got, { stream: true }));
    this.sinceRead = '';
    if (!this.answered) {
      this.answered = true;
      guardLeaving(true);
    }
    return got;
  };

  // Shows what the program has read, each line cut at echoLimit characters.
  Run.prototype.echo = function (text) {
    var lines = text.split('\n');
    for (var i = 0; i < lines.length; i++) {
      if (i > 0) {
        this.endEcho();
        append('\n', 'in');
      }
      var shown = lines[i].slice(0, Math.max(0, echoLimit - this.echoed));
      append(shown, 'in');
      this.echoed += shown.length;
      this.left += lines[i].length - shown.length;
    }
  };

  // Says how much of an echoed line was left out, if anything was.
  Run.prototype.endEcho = function () {
    if (this.left > 0) {
      append(' [… és még ' + this.left.toLocaleString('hu') + ' karakter]', 'left-out');
    }
    this.echoed = 0;
    this.left = 0;
  };

  Run.prototype.read = function (max, done) {
    if (this.queued.length > 0 && performance.now() - sliceStart > sliceMs) {
      // Its slice is used up: the rest after the next frame.
      this.waiting = { max: max, done: done };
      nextSlice(this);
      return;
    }
    var got = this.take(max);
    if (got) {
      done(got);
      return;
    }
    // The program waits for its user: its prompt on the page, and the
    // field named by it. Marks for profiles and bench/web.mjs: the first
    // time, and every time.
    if (performance.getEntriesByName('tombnoveles-first-prompt').length === 0) {
      performance.mark('tombnoveles-first-prompt');
    }
    performance.mark('tombnoveles-waits');
    promptLine.textContent = this.sinceRead.slice(this.sinceRead.lastIndexOf('\n') + 1);
    this.waiting = { max: max, done: done };
  };

  // Hands queued input to the read that waits for it, if any, in a slice of
  // its own.
  Run.prototype.wake = function () {
    sliceStart = performance.now();
    var waiting = this.waiting;
    var got = waiting && this.take(waiting.max);
    if (got) {
      this.waiting = null;
      waiting.done(got);
    }
    showPending();
  };

  // Queues `text` as the program's input, then lets it read: at once where
  // it is one line at most, else from the next frame on, so that the paste
  // that gave it ends first.
  Run.prototype.give = function (text) {
    this.queued.push(text);
    var ends = 0;
    for (var at = text.indexOf('\n'); at !== -1; at = text.indexOf('\n', at + 1)) {
      ends++;
    }
    this.lineEnds += ends;
    if (ends > 1) {
      nextSlice(this);
    } else {
      this.wake();
    }
  };

  Run.prototype.end = function () {
    this.ended = true;
    this.wake();
  };

  Run.prototype.write = function (fd, bytes) {
    var text = this.decoders[fd].decode(bytes, { stream: true });
    if (fd === 1) {
      this.endEcho();
      append(text, 'out');
      this.sinceRead += text;
    } else {
      stderrBox.hidden = false;
      if (text !== '') {
        appendSpan(stderr, text, 'err');
      }
    }
    return 0;
  };

  // The read that `current` holds back resumes after the next frame, or
  // after a tenth of a second where no frame comes (a page out of view).
  function nextSlice(current) {
    var resumed = false;
    function resume() {
      if (!resumed) {
        resumed = true;
        setTimeout(function () {
          if (run === current) {
            current.wake();
          }
        }, 0);
      }
    }
    requestAnimationFrame(resume);
    setTimeout(resume, 100);
    showPending();
  }

  // How many lines of input (a paste's) wait for the program, where more
  // than one does, once a frame.
  var pendingShown = false;
  function showPending() {
    if (pendingShown) {
      return;
    }
    pendingShown = true;
    requestAnimationFrame(function () {
      pendingShown = false;
      var lines = run ? run.lineEnds : 0;
      pending.hidden = lines < 2;
      pending.textContent = lines < 2 ? '' : 'Még ' + lines.toLocaleString('hu') + ' beillesztett sor vár.';
    });
  }

  // Leaving the page (a link, Back, closing the tab) while a run has had
  // answers would lose them: the browser asks first. Not in a frame, whose
  // host may move on from it as it likes.
  function keepOnLeaving(event) {
    event.preventDefault();
    event.returnValue = '';
  }
  function guardLeaving(on) {
    if (embedded) {
      return;
    }
    if (on) {
      window.addEventListener('beforeunload', keepOnLeaving);
    } else {
      window.removeEventListener('beforeunload', keepOnLeaving);
    }
  }

  function setInputEnabled(enabled) {
    answer.disabled = !enabled;
    sendButton.disabled = !enabled;
    endButton.disabled = !enabled;
  }

  // The run is over: the transcript stays, the status says how it ended and
  // takes the focus, so that neither the Enter that sent the last answer nor
  // anything typed after it starts a new run; the button does, on purpose.
  // The status's description is the results, or that there are none, so
  // that taking the focus reads them out with it.
  function finish(message, exitStatus) {
    if (run) {
      run.endEcho();
      // Where the results were printed, what came after the last read;
      // else there are none, whatever it wrote last (a prompt).
      results.textContent = exitStatus === 0 && run.sinceRead !== '' ? run.sinceRead : 'Nincs eredmény.';
    }
    run = null;
    guardLeaving(false);
    showPending();
    promptLine.textContent = '';
    setInputEnabled(false);
    status.textContent = message;
    again.hidden = false;
    takeFocus(status);
  }

  // Why the program could not start, in words for whoever runs the page or
  // hosts it; what the browser said goes to its console.
  function failedStart(e) {
    console.error(e);
    if (/CompileError|unsafe-eval|WebAssembly/.test(String(e && e.message))) {
      return 'A program nem tudott elindulni: a kiszolgáló biztonsági szabályzata ' +
        '(Content-Security-Policy) nem engedélyezi a WebAssembly futtatását. A kiszolgálónak a ' +
        "script-src irányelvben meg kell engednie a 'wasm-unsafe-eval' kulcsszót.";
    }
    return 'A program nem tudott elindulni.';
  }

  var noWebAssembly = 'A program nem tudott elindulni: ez a böngésző nem futtat WebAssembly-kódot ' +
    '(lehet, hogy ki van kapcsolva benne, például egy iskolai vagy céges beállítás miatt).';

  function start() {
    var current = new Run();
    run = current;
    transcript.textContent = '';
    group = null;
    block = null;
    stderr.textContent = '';
    stderrBox.hidden = true;
    status.textContent = '';
    again.hidden = true;
    answer.value = '';
    promptLine.textContent = '';
    results.textContent = '';
    loading.hidden = true;
    // Without WebAssembly (switched off, or a browser that runs no code it
    // compiles), the runtime would abort at once, in English.
    if (typeof createTombnoveles !== 'function' || typeof WebAssembly !== 'object') {
      run = null;
      setInputEnabled(false);
      status.textContent = typeof WebAssembly !== 'object' ? noWebAssembly
        : 'A program nem tudott elindulni: a tombnoveles.js nem töltődött be.';
      return;
    }
    setInputEnabled(true);
    takeFocus(answer);
    var started = false;
    createTombnoveles({
      tombnovelesRead: function (max, done) {
        current.read(max, done);
      },
      tombnovelesWrite: function (fd, bytes) {
        return current.write(fd, bytes);
      },
    }).then(function (program) {
      started = true;
      return program.ccall('main', 'number', [], [], { async: true });
    }).then(function (exitStatus) {
      finish('A program véget ért. Kilépési állapota: ' + exitStatus, exitStatus);
    }, function (e) {
      if (!started) {
        finish(failedStart(e));
      } else if (e && e.name === 'ExitStatus') {
        // exit() inside the program ends the run this way.
        finish('A program véget ért. Kilépési állapota: ' + e.status, e.status);
      } else if (/\bOOM\b/.test(String(e && e.message))) {
        finish('A programnak elfogyott a memória, ezért a futása megszakadt.');
      } else {
        console.error(e);
        finish('A program futása hiba miatt megszakadt.');
      }
    });
  }

  // Sends the field's text followed by `end` (a line feed, or nothing), as
  // a terminal sends its line; an empty field with nothing to add ends the
  // input.
  function send(end) {
    if (!run || run.ended) {
      return;
    }
    var text = answer.value + end;
    answer.value = '';
    if (text === '') {
      setInputEnabled(false);
      run.end();
    } else {
      run.give(text);
    }
  }

  // Not a form's submission, which a frame sandboxed without allow-forms
  // would block.
  sendButton.addEventListener('click', function () {
    send('\n');
    answer.focus();
  });

  // The key that types d, with Shift or Caps Lock too; where the keyboard
  // types no Latin letter there, the key in d's place.
  function isD(event) {
    return /^[dD]$/.test(event.key) || (!/^[a-zA-Z]$/.test(event.key) && event.code === 'KeyD');
  }

  answer.addEventListener('keydown', function (event) {
    if (event.key === 'Enter' && (startingEnter || (performance.now() < settling && answer.value === ''))) {
      // The Enter that started this run, held or pressed again at once.
      event.preventDefault();
    } else if (event.key === 'Enter' && !event.isComposing) {
      event.preventDefault();
      send('\n');
    } else if (event.ctrlKey && !event.altKey && !event.metaKey && isD(event)) {
      // Never the browser's own Ctrl+D (a bookmark).
      event.preventDefault();
      send('');
    }
  });

  // Ctrl+A or Cmd+A, by the key that types a, or where that types no Latin
  // letter, the key in a's place.
  function isSelectAll(event) {
    return (event.ctrlKey || event.metaKey) && !event.altKey &&
      (/^[aA]$/.test(event.key) || (!/^[a-zA-Z]$/.test(event.key) && event.code === 'KeyA'));
  }

  // Types `text` into the field at its caret, as if the field had the focus.
  // Where the page holds a selection, it stays, to be copied, and so does
  // the focus; else the focus goes to the field, for the keys that follow.
  function typeIntoField(text) {
    answer.setRangeText(text, answer.selectionStart, answer.selectionEnd, 'end');
    var selection = window.getSelection();
    if (!selection || selection.isCollapsed) {
      answer.focus({ preventScroll: true });
    }
  }

  // Keys pressed where the focus is not in a field (the transcript, the
  // help's „Súgó”, the page itself, a button), while the program takes
  // input, do what they would do in the field: a character is typed there,
  // Backspace and Enter act there (not on a control, whose Enter and Space
  // are its own), Ctrl+D sends or ends the input. Every other key stays the
  // browser's: Tab, Ctrl+C and its other shortcuts. Select-all selects the
  // transcript alone, with the focus on it, where the field is empty (after
  // a click in the transcript, say), and after the end; with text in the
  // field, it selects that text, as in any text box.
  document.addEventListener('keydown', function (event) {
    var target = event.target;
    if (event.defaultPrevented) {
      return;
    }
    var inField = target === answer ? answer.value !== ''
      : Boolean(target.closest && target.closest('input, select, textarea, [contenteditable]'));
    if (isSelectAll(event) && !inField) {
      event.preventDefault();
      transcript.focus({ preventScroll: true });
      var range = document.createRange();
      range.selectNodeContents(transcript);
      window.getSelection().removeAllRanges();
      window.getSelection().addRange(range);
      return;
    }
    if (target === answer) {
      return;
    }
    if (!run || run.ended || answer.disabled || event.isComposing) {
      return;
    }
    // A field of some other kind keeps its keys.
    if (target.closest && target.closest('input, select, textarea, [contenteditable]')) {
      return;
    }
    var control = target.closest && target.closest('a, button, summary');
    // AltGr, which types a character, comes as Ctrl and Alt together.
    var shortcut = event.metaKey || (event.ctrlKey && !event.altKey);
    if (event.ctrlKey && !event.altKey && !event.metaKey && isD(event)) {
      event.preventDefault();
      send('');
    } else if (!shortcut && Array.from(event.key).length === 1 && !(control && event.key === ' ')) {
      event.preventDefault();
      typeIntoField(event.key);
    } else if (!shortcut && !control && event.key === 'Enter') {
      event.preventDefault();
      send('\n');
    } else if (!shortcut && !control && event.key === 'Backspace') {
      event.preventDefault();
      var at = answer.selectionStart;
      var from = at === answer.selectionEnd ? Math.max(0, at - 1) : at;
      answer.setRangeText('', from, answer.selectionEnd, 'end');
    } else if (event.key === 'Dead' || event.key === 'Process') {
      // A dead key or an input method begins a character: it goes on in
      // the field.
      answer.focus({ preventScroll: true });
    }
  });

  // A copy of what is selected in the transcript is its text, each line
  // once, as the program wrote it and as it was answered: not the browser's
  // rendering of the transcript's blocks, which adds line breaks between
  // them.
  document.addEventListener('copy', function (event) {
    var selection = window.getSelection();
    if (!selection || selection.isCollapsed || !event.clipboardData) {
      return;
    }
    var range = selection.getRangeAt(0);
    if (!transcript.contains(range.commonAncestorContainer)) {
      return;
    }
    event.preventDefault();
    event.clipboardData.setData('text/plain', range.cloneContents().textContent);
  });

  // Puts `text` in the field in place of its selection, then sends each
  // line that ends in a line break.
  function insertLines(text) {
    var value = answer.value;
    sendLines(value.slice(0, answer.selectionStart) + text + value.slice(answer.selectionEnd));
  }

  // Sends each line of `text` that ends in a line break; the rest is left in
  // the field.
  function sendLines(text) {
    var lines = text.replace(/\r\n?/g, '\n');
    var end = lines.lastIndexOf('\n') + 1;
    answer.value = lines.slice(end);
    if (run && !run.ended && end > 0) {
      run.give(lines.slice(0, end));
    }
  }

  // While an input method composes, Enter belongs to it: it ends the
  // composition, and neither sends the line nor breaks it.
  var composing = false;
  answer.addEventListener('compositionstart', function () {
    composing = true;
  });
  answer.addEventListener('compositionend', function () {
    composing = false;
  });

  // A paste with line breaks is taken from the clipboard before the browser
  // inserts it, and goes the way of the text below: WebKit would first
  // spend a good part of a second on a long paste of its own, before the
  // page sees it.
  answer.addEventListener('paste', function (event) {
    var text = event.clipboardData && event.clipboardData.getData('text/plain');
    if (!composing && text && /[\r\n]/.test(text)) {
      event.preventDefault();
      insertLines(text);
    }
  });

  // Text with line breaks that is about to go into the field (another
  // paste, a drop) goes to the program line by line instead, as it would from a
  // terminal: the field would only have to hold and lay out all of it first,
  // which for a long paste takes the browser seconds.
  answer.addEventListener('beforeinput', function (event) {
    if ((composing || event.isComposing) && /^insert(LineBreak|Paragraph)$/.test(event.inputType)) {
      event.preventDefault();
      return;
    }
    var text = event.data;
    if (text === null && event.dataTransfer) {
      text = event.dataTransfer.getData('text/plain');
    }
    if (event.cancelable && text && /[\r\n]/.test(text)) {
      event.preventDefault();
      insertLines(text);
    }
  });

  // Line breaks that got into the field all the same (a phone keyboard's
  // Enter) send the lines that they end.
  answer.addEventListener('input', function () {
    if (answer.value.indexOf('\n') !== -1) {
      sendLines(answer.value);
    }
  });

  endButton.addEventListener('click', function () {
    send('');
    answer.focus();
  });

  // A new run, on purpose; for a moment, a second click keeps the focus in
  // the field and a second Enter sends nothing.
  again.addEventListener('click', function () {
    settling = performance.now() + 500;
    start();
  });
  again.addEventListener('keydown', function (event) {
    startingEnter = event.key === 'Enter';
  });
  document.addEventListener('keyup', function (event) {
    if (event.key === 'Enter') {
      startingEnter = false;
    }
  });
  document.addEventListener('mousedown', function (event) {
    if (performance.now() < settling && event.target !== answer) {
      event.preventDefault();
    }
  });

  // A click on the page outside its controls (in the transcript, say) gives
  // the focus back to the field, so that what is typed next is not lost; a
  // click that has selected text leaves the focus where it is, so that the
  // text can be copied.
  document.addEventListener('click', function (event) {
    var selection = window.getSelection();
    if (answer.disabled || event.target.closest('a, button, input, label, select, summary, textarea') ||
        (selection && !selection.isCollapsed)) {
      return;
    }
    answer.focus({ preventScroll: true });
  });

  // In a short window (a phone's keyboard up, a low frame), and on a phone's
  // own screen upright (a coarse pointer, at most 480 px wide, the page not
  // in a frame), the help folds up behind its „Súgó”, one click away, and
  // the transcript gets the room; elsewhere, in a frame too, it stands
  // open. Where no script runs it stays open, as the page comes.
  var shortWindow = window.matchMedia('(max-height: 36rem)');
  var phoneScreen = window.matchMedia('(pointer: coarse) and (orientation: portrait) and (max-width: 480px)');
  var framed = window.top !== window.self;
  function fitHelp() {
    help.open = !(shortWindow.matches || (phoneScreen.matches && !framed));
  }
  fitHelp();
  shortWindow.addEventListener('change', fitHelp);
  phoneScreen.addEventListener('change', fitHelp);

  // The end of the transcript stays in view whatever changes its size: a
  // window that shrinks, a phone's keyboard that opens.
  new ResizeObserver(follow).observe(transcript);
  window.addEventListener('resize', follow);

  start();
})();
