// The program's standard streams, for Emscripten (--js-library). Reads of
// descriptor 0 and writes to 1 and 2 go to two functions that whoever starts
// the program hands over (web/node.js under Node, web/page.js in the page):
//   tombnovelesRead(max, done): calls done(bytes) with at most `max` bytes of
//     standard input, an empty array at its end, or a WASI error number; at
//     once, or later (the program then sleeps through Asyncify).
//   tombnovelesWrite(fd, bytes): writes them all and returns 0, or a WASI
//     error number.
mergeInto(LibraryManager.library, {
  fd_read__sig: 'iiiii',
  fd_read: function (fd, iov, iovcnt, pnum) {
    return Asyncify.handleSleep(function (wakeUp) {
      if (fd !== 0) {
        wakeUp(8); // EBADF
        return;
      }
      var iovs = [];
      var max = 0;
      for (var i = 0; i < iovcnt; i++) {
        var len = HEAPU32[(iov + i * 8 + 4) >> 2];
        iovs.push([HEAPU32[(iov + i * 8) >> 2], len]);
        max += len;
      }
      Module['tombnovelesRead'](max, function (got) {
        if (typeof got === 'number') {
          wakeUp(got);
          return;
        }
        var at = 0;
        for (var i = 0; i < iovs.length && at < got.length; i++) {
          var part = got.subarray(at, at + iovs[i][1]);
          HEAPU8.set(part, iovs[i][0]);
          at += part.length;
        }
        HEAPU32[pnum >> 2] = at;
        wakeUp(0);
      });
    });
  },

  fd_write__sig: 'iiiii',
  fd_write: function (fd, iov, iovcnt, pnum) {
    if (fd !== 1 && fd !== 2) {
      return 8; // EBADF
    }
    var written = 0;
    for (var i = 0; i < iovcnt; i++) {
      var ptr = HEAPU32[(iov + i * 8) >> 2];
      var len = HEAPU32[(iov + i * 8 + 4) >> 2];
      if (len === 0) {
        continue;
      }
      var failed = Module['tombnovelesWrite'](fd, HEAPU8.slice(ptr, ptr + len));
      if (failed) {
        return failed;
      }
      written += len;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },
});
