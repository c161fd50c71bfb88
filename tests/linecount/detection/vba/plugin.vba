" Vimball Archiver by Charles E. Campbell
UseVimball
finish
plugin/widget.vim	[[[1
3
" widget.vim: make widgets
command! Widget echo "widget"
let g:loaded_widget = 1
