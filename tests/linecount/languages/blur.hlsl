// "HLSL" 7 lines 3 code 3 comments 1 blanks
/* a block
   comment */
float4 main() : SV_TARGET {

  return float4(1, 0, 0, 1); // trailing
}
