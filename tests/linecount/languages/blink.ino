// "Arduino" 9 lines 5 code 3 comments 1 blanks
/* a block
   comment */
void setup() { pinMode(13, OUTPUT); }

void loop() {
  Serial.println("// not a comment"); // trailing
}
char q = '"';
