Object subclass: #Counter
	instanceVariableNames: 'count'
	classVariableNames: ''
	package: 'Demo'!

!Counter methodsFor: 'accessing'!
increment
	count := (count ifNil: [0]) + 1.
	^ count! !
