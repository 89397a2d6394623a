// Loaded before the program (node --require): the engine refuses to give
// any WebAssembly memory more room, as it does where memory has run out.
WebAssembly.Memory.prototype.grow = function () {
  throw new RangeError('WebAssembly.Memory.grow(): Maximum memory size exceeded');
};
