#############################################################################
##
#F  IsSmallGroup( <G> ) . . . . . . . . . . whether a group is small
##
DeclareGlobalFunction( "IsSmallGroup" );
DeclareAttribute( "SmallGroupId", IsGroup );
