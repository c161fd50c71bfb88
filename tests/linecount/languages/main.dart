// "Dart" 11 lines 7 code 3 comments 1 blanks
/* outer /* nested */ still a comment */
void main() {
  var s = '''
// in a string
''';
  print("/* not a comment */"); // trailing

  /// doc comment
}
var d = """// x""";
