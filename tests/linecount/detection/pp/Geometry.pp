unit Geometry;

{$mode objfpc}{$H+}

interface

type
  TPoint = record
    X, Y: Double;
  end;

function Distance(const A, B: TPoint): Double;

implementation

function Distance(const A, B: TPoint): Double;
begin
  Result := Sqrt(Sqr(A.X - B.X) + Sqr(A.Y - B.Y));
end;

end.
