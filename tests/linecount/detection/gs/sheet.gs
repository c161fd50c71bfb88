/**
 * Adds a menu to the spreadsheet.
 */
function onOpen() {
  var ui = SpreadsheetApp.getUi();
  ui.createMenu('Tools').addItem('Clean up', 'cleanUp').addToUi();
}
