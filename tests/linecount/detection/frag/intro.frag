(function (root, factory) {
  "use strict";
  var lib = factory();
  root.Widget = lib;
}(this, function () {
