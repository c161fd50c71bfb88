// "Carbon" 8 lines 5 code 2 comments 1 blanks
package Demo;

fn Main() -> i32 {
  // a comment
  var s: String = '''
    // block string
    ''';
