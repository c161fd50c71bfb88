# "Smali" 6 lines 3 code 2 comments 1 blanks
.class public LMain;
.super Ljava/lang/Object;

# a comment
const-string v0, "# not a comment" # trailing
