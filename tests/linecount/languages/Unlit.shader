// "ShaderLab" 8 lines 4 code 3 comments 1 blanks
Shader "Custom/Unlit // not a comment" {
    /* a block
       comment */

    SubShader { // trailing
        Pass { }
    } }
