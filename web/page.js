// The page: runs the program (tombnoveles.js) with the answer field as its
// standard input and the transcript as its standard output, as a terminal
// would. What is typed is echoed after the prompt; Enter sends the line;
// Ctrl-D in the empty field, or the button, ends the input. While the
// program waits for a line it sleeps (Asyncify), and the page stays
// responsive.
'use strict';
(function () {
  var transcript = document.getElementById('transcript');
  var stderrBox = document.getElementById('stderr-box');
  var stderr = document.getElementById('stderr');
  var form = document.getElementById('answer-form');
  var answer = document.getElementById('answer');
  var endButton = document.getElementById('end');
  var status = document.getElementById('status');
  var again = document.getElementById('again');
  var encoder = new TextEncoder();
  var run = null;

  // Adds `text` to `element`, in a span of class `kind`; a run of the same
  // kind grows one text node.
  function append(element, text, kind) {
    if (text === '') {
      return;
    }
    var last = element.lastElementChild;
    if (last && last.className === kind) {
      last.firstChild.appendData(text);
    } else {
      var span = document.createElement('span');
      span.className = kind;
      span.appendChild(document.createTextNode(text));
      element.appendChild(span);
    }
    element.scrollTop = element.scrollHeight;
  }

  // One run of the program: its input not yet read, and the read that waits.
  function Run() {
    this.queued = [];
    this.ended = false;
    this.waiting = null;
    this.decoders = { 1: new TextDecoder(), 2: new TextDecoder() };
  }

  // At most `max` bytes of what is queued, or null where nothing is.
  Run.prototype.take = function (max) {
    if (this.queued.length === 0) {
      return this.ended ? new Uint8Array(0) : null;
    }
    var first = this.queued[0];
    if (first.length <= max) {
      this.queued.shift();
      return first;
    }
    this.queued[0] = first.subarray(max);
    return first.subarray(0, max);
  };

  Run.prototype.read = function (max, done) {
    var got = this.take(max);
    if (got) {
      done(got);
    } else {
      this.waiting = { max: max, done: done };
    }
  };

  // Hands queued input to the read that waits for it, if any.
  Run.prototype.wake = function () {
    var waiting = this.waiting;
    var got = waiting && this.take(waiting.max);
    if (got) {
      this.waiting = null;
      waiting.done(got);
    }
  };

  Run.prototype.give = function (text) {
    this.queued.push(encoder.encode(text));
    this.wake();
  };

  Run.prototype.end = function () {
    this.ended = true;
    this.wake();
  };

  Run.prototype.write = function (fd, bytes) {
    var text = this.decoders[fd].decode(bytes, { stream: true });
    if (fd === 1) {
      append(transcript, text, 'out');
    } else {
      stderrBox.hidden = false;
      append(stderr, text, 'err');
    }
    return 0;
  };

  function setInputEnabled(enabled) {
    answer.disabled = !enabled;
    form.querySelector('button[type=submit]').disabled = !enabled;
    endButton.disabled = !enabled;
  }

  function finish(exitStatus) {
    run = null;
    setInputEnabled(false);
    status.textContent = 'A program véget ért. Kilépési állapota: ' + exitStatus;
    again.hidden = false;
    again.focus();
  }

  function start() {
    var current = new Run();
    run = current;
    transcript.textContent = '';
    stderr.textContent = '';
    stderrBox.hidden = true;
    status.textContent = '';
    again.hidden = true;
    answer.value = '';
    if (typeof createTombnoveles !== 'function') {
      setInputEnabled(false);
      status.textContent = 'A program (tombnoveles.js) nem töltődött be.';
      return;
    }
    setInputEnabled(true);
    answer.focus();
    createTombnoveles({
      tombnovelesRead: function (max, done) {
        current.read(max, done);
      },
      tombnovelesWrite: function (fd, bytes) {
        return current.write(fd, bytes);
      },
    }).then(function (program) {
      return program.ccall('main', 'number', [], [], { async: true });
    }).then(finish, function (e) {
      // exit() inside the program ends the run this way.
      if (e && e.name === 'ExitStatus') {
        finish(e.status);
      } else {
        run = null;
        setInputEnabled(false);
        status.textContent = 'A program nem futott le: ' + e;
      }
    });
  }

  form.addEventListener('submit', function (event) {
    event.preventDefault();
    if (!run || run.ended) {
      return;
    }
    var line = answer.value + '\n';
    answer.value = '';
    append(transcript, line, 'in');
    run.give(line);
  });

  // The rest of the field is then the last line, without a line feed.
  function endInput() {
    if (!run || run.ended) {
      return;
    }
    if (answer.value !== '') {
      append(transcript, answer.value, 'in');
      run.give(answer.value);
      answer.value = '';
    }
    setInputEnabled(false);
    run.end();
  }

  answer.addEventListener('keydown', function (event) {
    if (event.key === 'd' && event.ctrlKey && !event.altKey && !event.metaKey && !event.shiftKey) {
      event.preventDefault();
      if (answer.value === '') {
        endInput();
      }
    }
  });
  endButton.addEventListener('click', endInput);
  again.addEventListener('click', start);

  start();
})();
