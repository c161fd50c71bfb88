C     SOLVE A QUADRATIC EQUATION
      PROGRAM SOLVE
      REAL A, B, C, D
      READ (*,*) A, B, C
      D = B*B - 4.0*A*C
      IF (D .LT. 0.0) THEN
         WRITE (*,*) 'NO REAL ROOTS'
      ELSE
         WRITE (*,*) (-B + SQRT(D))/(2.0*A)
      END IF
      END
