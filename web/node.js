// Run as `node tombnoveles.js`: the program with Node's own standard streams.
// Reads and writes go straight to descriptors 0, 1 and 2 and block as the
// native program's do; a descriptor that is not ready (EAGAIN) is waited for.
if (typeof process === 'object' && typeof require === 'function' && require.main === module) {
  (function () {
    var fs = require('fs');
    var wasiErrors = { EBADF: 8, EIO: 29, EISDIR: 31, ENOSPC: 51, EPIPE: 64 };
    var pause = new Int32Array(new SharedArrayBuffer(4));
    // The count that `call` returns, or the WASI number of its error.
    function blocking(call) {
      for (;;) {
        try {
          return { count: call() };
        } catch (e) {
          if (e.code !== 'EAGAIN') {
            return { error: wasiErrors[e.code] || wasiErrors.EIO };
          }
          Atomics.wait(pause, 0, 0, 10);
        }
      }
    }
    var buffer = Buffer.alloc(65536);
    createTombnoveles({
      tombnovelesRead: function (max, done) {
        var got = blocking(function () {
          return fs.readSync(0, buffer, 0, Math.min(max, buffer.length), null);
        });
        done(got.error || buffer.subarray(0, got.count));
      },
      tombnovelesWrite: function (fd, bytes) {
        for (var at = 0; at < bytes.length; ) {
          var put = blocking(function () {
            return fs.writeSync(fd, bytes, at, bytes.length - at);
          });
          if (put.error) {
            return put.error;
          }
          at += put.count;
        }
        return 0;
      },
      // The runtime's own report of an abort is left out: the handler
      // below gives it in one line.
      printErr: function () {},
    }).then(function (program) {
      return program.ccall('main', 'number', [], [], { async: true });
    }).then(function (status) {
      process.exit(status);
    }, function (e) {
      if (e && e.name === 'ExitStatus') {
        process.exit(e.status);
      }
      // An abort (Aborted(OOM) where memory ran out): one line, and the
      // status that a shell gives a native program that abort() ended.
      var what = e && e.message ? e.message.replace(/\. Build with .*/, '') : String(e);
      fs.writeSync(2, 'tombnoveles.js: ' + what + '\n');
      process.exit(134);
    });
  })();
}
