// "QML" 8 lines 4 code 3 comments 1 blanks
import QtQuick
/* a block
   comment */

Text {
    text: "// not a comment" // trailing
}
