#!/usr/bin/env bb
(ns tasks
  (:require [babashka.fs :as fs]))

(defn clean []
  (fs/delete-tree "target"))

(println "cleaning")
(clean)
