;; "WebAssembly" 7 lines 3 code 3 comments 1 blanks
(; outer (; nested ;) still
   a comment ;)
(module

  (func (export "f") (result i32) i32.const 1) ;; trailing
  (data "(; not a comment ;)"))
