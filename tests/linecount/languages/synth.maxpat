{
	"patcher" : {
		"fileversion" : 1,

		"boxes" : [ ]
	}
}
