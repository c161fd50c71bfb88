"Describe the parser; its grammar was ported from a ':- module parser.' file.";
player:tell("parser ready");
