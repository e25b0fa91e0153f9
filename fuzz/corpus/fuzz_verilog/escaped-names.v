module \wire (\wire , \a[0] , y);
  input \wire ;
  input \a[0] ;
  output y;
  /* escaped */ assign y = !\wire  & \a[0]  | 1'b0;
endmodule
