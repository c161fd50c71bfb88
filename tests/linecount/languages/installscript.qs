// "Qt Script" 8 lines 4 code 3 comments 1 blanks
function Component() {
    /* a block
       comment */

    installer.setValue("Url", "http://example.com"); // trailing
}
Component.prototype.createOperations = function() { component.createOperations(); }
