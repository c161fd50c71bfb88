// Counts the words of the document.
function countWords(text) {
    var words = text.split(/\s+/);
    return words.length;
}

var total = countWords(document.text);
print("words: " + total);
