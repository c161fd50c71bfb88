// "Oxygene" 9 lines 4 code 4 comments 1 blanks
namespace Hello;
{ a block
  comment }

type Program = class
  public class method Main; // trailing
  (* a comment *)
end; const S = '{ not a comment }';
