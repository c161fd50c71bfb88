\documentclass{article}
% "Literate Agda" 16 lines 4 code 10 comments 2 blanks
\begin{document}
A literate Agda module; this prose is comment.

\begin{code}
module hello where

-- natural numbers
data ℕ : Set where
  zero : ℕ
  suc  : ℕ → ℕ
{- a block
   comment -}
\end{code}
\end{document}
