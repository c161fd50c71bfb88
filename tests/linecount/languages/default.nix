# "Nix" 11 lines 7 code 3 comments 1 blanks
{ pkgs ? import <nixpkgs> {} }:
/* a block
   comment */
pkgs.mkShell {
  shellHook = ''
    # not a comment
  '';
  name = "# nor this"; # trailing

}
