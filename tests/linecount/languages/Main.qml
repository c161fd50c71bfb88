// "QML" 10 lines 6 code 3 comments 1 blanks
import QtQuick
/* a block
   comment */

Text {
    text: "// not a comment" // trailing
}
Text { text: `// x` }
Text { text: '// y' }
