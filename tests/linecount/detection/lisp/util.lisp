;;; util.lisp
(defpackage :util (:use :cl) (:export #:average))
(in-package :util)

(defun average (numbers)
  (/ (reduce #'+ numbers) (length numbers)))
