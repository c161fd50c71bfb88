GREET ; print a greeting for each name
 ;
 N NAME,I
 F I=1:1:3 S NAME=$P("ANN^BOB^CY","^",I) D SAY(NAME)
 Q
SAY(WHO) ;
 W "Hello, ",WHO,"!",!
 Q
